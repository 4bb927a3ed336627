// Local URL requests: files by URL or path, missing files, other schemes, across frames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Runs local requests along two routes and checks result, payload, error text and timing. Fetcher
// sends from a coroutine begun in Start and records the frame on either side of the await, so
// tests with a world run frames until endFrame is set. The other tests build a request, send it
// and block in Wait with no world at all. The url must be set before Start runs, because Fetch
// reads it there.
class Fetcher : public Component {
 public:
  std::string url;
  std::shared_ptr<WebRequest> request;
  // Both begin at -1, so endFrame >= 0 means the coroutine has resumed after its await; a request
  // still pending leaves it negative.
  int64_t startFrame = -1, endFrame = -1;
  void Start() override { StartCoroutine(Fetch()); }

 private:
  Routine Fetch() {
    request = WebRequest::Get(url);
    startFrame = world().clock().frameCount;
    co_await request->Send();
    endFrame = world().clock().frameCount;
  }
};

TEST(WebRequestTest, ReadsAFileAcrossFrames) {
  test::HeadlessWorld world;
  test::TempDir dir;
  auto path = dir / "song one.mid";
  // The explicit length of 6 keeps the zero byte and the one after it; built from the literal
  // alone, the string would end after MThd, at 4 bytes.
  ASSERT_TRUE(WriteFileAtomic(path, std::string("MThd\0\x01", 6)).ok());
  auto* f = world->CreateObject("fetch")->AddComponent<Fetcher>();
  // The name on disk has a space and the URL spells it %20, so the read succeeds only if the path
  // is percent-decoded.
  f->url = "file://" + (dir.path() / "song%20one.mid").string();
  ASSERT_TRUE(world->RunUntil([&] { return f->endFrame >= 0; }, 5))
      << (f->request ? f->request->error : "no request");
  EXPECT_EQ(f->endFrame, f->startFrame + 1);  // the next frame, every time
  EXPECT_EQ(f->request->result, WebRequest::Result::Success);
  EXPECT_EQ(f->request->bytes.size(), 6u);
  EXPECT_EQ(f->request->text().substr(0, 4), "MThd");
  EXPECT_EQ(f->request->responseCode, 200);
}

TEST(WebRequestTest, PlainPathsWorkWithoutRoutines) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", "hello").ok());
  auto req = WebRequest::Get((dir / "a.txt").string());
  EXPECT_FALSE(req->isDone());
  (void)req->Send();
  req->Wait();
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(req->result, WebRequest::Result::Success);
  EXPECT_EQ(req->text(), "hello");
}

TEST(WebRequestTest, FailuresSayWhy) {
  test::TempDir dir;
  struct Case {
    std::string url;
    WebRequest::Result result;
    std::string says;
  };
  std::vector<Case> cases = {
      {"file://" + (dir / "missing.mid").string(), WebRequest::Result::ConnectionError, "missing.mid"},
      {(dir / "missing.mid").string(), WebRequest::Result::ConnectionError, "No such file"},
      {"http://localhost/song.mid", WebRequest::Result::ConnectionError, "no network"},
      {"https://example.invalid/x", WebRequest::Result::ConnectionError, "only local files"},
      {"file://relative/path", WebRequest::Result::ConnectionError, "file:///path"},
      {"file://" + dir.path().string(), WebRequest::Result::ProtocolError, "is a folder"},
      // A FIFO nobody writes to is refused at once, never waited on.
      {"file://" + (dir / "fifo.mid").string(), WebRequest::Result::ConnectionError, "it is a FIFO, not a file"},
  };
  // The table holds only path text, so the FIFO can be made after it, but it must exist before the
  // loop sends that request.
  ASSERT_EQ(::mkfifo((dir / "fifo.mid").c_str(), 0644), 0);
  for (const auto& c : cases) {
    auto req = WebRequest::Get(c.url);
    (void)req->Send();
    req->Wait();
    EXPECT_EQ(req->result, c.result) << c.url;
    EXPECT_NE(req->error.find(c.says), std::string::npos) << c.url << ": " << req->error;
    EXPECT_TRUE(req->bytes.empty());
  }
}

TEST(WebRequestTest, AFailureAlsoCompletesOnALaterFrame) {
  test::HeadlessWorld world;
  auto* f = world->CreateObject("fetch")->AddComponent<Fetcher>();
  f->url = "http://localhost/x";
  ASSERT_TRUE(world->RunUntil([&] { return f->endFrame >= 0; }, 5));
  // Asks only for a later frame; the exact one-frame gap is checked for the successful read.
  EXPECT_GT(f->endFrame, f->startFrame);
  EXPECT_EQ(f->request->result, WebRequest::Result::ConnectionError);
}

}  // namespace
}  // namespace glyph
