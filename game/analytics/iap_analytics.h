// iap_analytics.h: the purchase contracts and the small catalogue of purchase events. The game
// sells nothing through a store (songs are unlocked with coins or a video): IIAPService has no
// implementation here, and IAPAnalytics is not created by the container; a caller that wants it
// adds it with Bootstrap::AddService<IAPAnalytics>().
#pragma once
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "game/analytics/i_analytics.h"
#include "game/services/service_registry.h"

namespace glyph {

struct IAPContext {
  std::optional<std::string> ItemSource;  // "item_source"
  std::optional<std::string> Screen;      // "screen"
  std::optional<std::string> Order;       // "order"
  std::optional<std::string> Package;     // "package"
};

enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductInfo {
  std::string Id;
  StoreProductType ProductType = StoreProductType::Consumable;
};

// Whether a purchase (product, transaction, receipt, meta) is accepted, answered later.
using ProcessPurchase = std::function<std::future<bool>(const std::string& productId, const std::string& transactionId,
                                                        const std::string& receipt, const std::string& meta)>;

class IIAPService {
 public:
  virtual ~IIAPService() = default;
  virtual void Init(const std::vector<ProductInfo>& products) = 0;
  virtual bool IsInitialized() = 0;
  virtual void BuyProductID(const std::string& productId) = 0;
  virtual void RestorePurchases() = 0;
  virtual ProcessPurchase& ProcessPurchaseDelegate() = 0;
  virtual std::vector<std::function<void(const std::string&)>>& onPurchaseFailed() = 0;
  virtual std::vector<std::function<void(bool)>>& onInitialized() = 0;
};

class IIAPAnalytics {
 public:
  virtual ~IIAPAnalytics() = default;
  virtual IAPContext& Context() = 0;
  virtual void IAPClick() = 0;
  virtual void IAPImpression() = 0;
  virtual void IAPPurchased() = 0;
  virtual void IAPFailed() = 0;
};

class IAPAnalytics : public PlainService, public IIAPAnalytics {
 public:
  static constexpr const char* EVENT_IAP_CLICK = "iap_click";
  static constexpr const char* EVENT_IAP_IMPRESSION = "iap_impression";
  static constexpr const char* EVENT_IAP_PURCHASED = "iap_purchased";
  static constexpr const char* EVENT_IAP_FAILED = "iap_purchased_fail";

  IAPContext& Context() override { return m_context; }
  void IAPClick() override { Send(EVENT_IAP_CLICK); }
  void IAPImpression() override { Send(EVENT_IAP_IMPRESSION); }
  void IAPPurchased() override { Send(EVENT_IAP_PURCHASED); }
  void IAPFailed() override { Send(EVENT_IAP_FAILED); }

 private:
  void Send(const char* eventName);
  IAPContext m_context;
};

}  // namespace glyph
