// i_remote_config.h: the remote-configuration contract (its name as the framework spells it).
#pragma once
#include <cstdint>
#include <string>

namespace glyph {

class IIRemoteRemoteConfig {
 public:
  virtual ~IIRemoteRemoteConfig() = default;
  virtual bool Enable() const = 0;
  virtual void Enable(bool value) = 0;
  virtual int32_t GetIntValueRemoteConfig(const std::string& name) = 0;
  virtual float GetFloatValueRemoteConfig(const std::string& name) = 0;
  virtual std::string GetStringValueRemoteConfig(const std::string& name) = 0;
  virtual bool GetBoolValueRemoteConfig(const std::string& name) = 0;
  virtual void FetchRemoteDataData(bool isTest) = 0;
};

}  // namespace glyph
