// The web test mode's query handler, answered off the web on a plain scene.
#include "app/web/web_test_mode.h"

#include <gtest/gtest.h>

#include "driver/scene_state.h"
#include "platform/base/json.h"
#include "platform/content/state_fields.h"
#include "scene_fixture.h"

namespace corv {
namespace {

// Sends JSON request texts to the query handler in-process and checks the parsed replies, with no
// browser involved. Each test starts from a new scene holding Room with its child Door, with the
// engine's state fields registered and run for its first frame. Requests within one test share
// that scene, so a change made by one is seen by the next.
struct WebTestQuery : ::testing::Test {
  testing::SceneFixture f;
  StateFields engine;
  FrameStats stats;

  WebTestQuery() {
    f.root().add_child("Room").add_child("Door");
    add_engine_state_fields(engine, *f.scene);
    f.frames();
  }
  Json ask(const std::string& request) { return Json::parse(answer_test_query(*f.scene, engine, nullptr, stats, request)); }
};

// nested(2, "1") gives [[1]]; with an empty `inner` the innermost array is empty and the depth is
// still `depth`.
std::string nested(int depth, const std::string& inner) {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(WebTestQuery, AnswersQuestionsAboutTheScene) {
  const Json active = ask(R"({"op":"active","path":"Room/Door"})");
  EXPECT_EQ(active, (Json{{"active", true}, {"exists", true}}));
  EXPECT_EQ(ask(R"({"op":"set_active","path":"Room","active":false})"), (Json{{"active", false}}));
  // Door's own flag was not touched; it reads inactive because its parent is.
  EXPECT_EQ(ask(R"({"op":"active","path":"Room/Door"})")["active"], false);
  EXPECT_EQ(ask(R"({"op":"expect_state","name":"frame","value":"1"})")["holds"], true);
  f.scene->log().debug("one");
  f.scene->log().debug("two");
  const Json log = ask(R"({"op":"log"})");
  const auto count = log["count"].get<std::size_t>();
  // Other lines may have been logged earlier, so only a minimum is known. It also keeps `count -
  // 1` below from wrapping round.
  ASSERT_GE(count, 2u);
  EXPECT_EQ(log["lines"].size(), count);
  EXPECT_EQ(ask(R"({"op":"log","since":)" + std::to_string(count - 1) + "}")["lines"], Json::array({Json::array({"debug", "two"})}));
  // The largest 64-bit value is a valid `since` that lies far past the end, so the reply is an
  // empty list, not an error.
  EXPECT_EQ(ask(R"({"op":"log","since":18446744073709551615})")["lines"], Json::array());
  // Nesting within the limit is an ordinary request.
  EXPECT_EQ(ask(R"({"op":"active","path":"Room","extra":)" + nested(kMaxJsonDepth - 1, "") + "}")["exists"], true);
}

TEST_F(WebTestQuery, ABadRequestIsAnsweredWithAnError) {
  const std::string too_deep = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  // The first two requests are one level too deep, the second because its object adds a level to
  // kMaxJsonDepth arrays. The one with 200000 levels must get the same ordinary reply instead of
  // exhausting the stack.
  const struct {
    std::string request;
    std::string error;  // the start of the reply's "error"
  } cases[] = {
      {nested(kMaxJsonDepth + 1, ""), too_deep},
      {R"({"op":"state","extra":)" + nested(kMaxJsonDepth, "1") + "}", too_deep},
      {nested(200000, ""), too_deep},
      {R"({"op":"state")", "not valid JSON"},
      {"", "not valid JSON"},
      {R"(["op","state"])", "not a JSON object"},
      {R"({"op":5})", "bad request: "},
      {R"({"op":"log","since":"x"})", "bad request: "},
      // Only a whole number from 0: a float beyond size_t, or any float, is not converted.
      {R"({"op":"log","since":3e77})", "bad request: since must be a whole number from 0"},
      {R"({"op":"log","since":-1e300})", "bad request: since must be"},
      {R"({"op":"log","since":18446744073709551616})", "bad request: since must be"},
      {R"({"op":"log","since":-1})", "bad request: since must be"},
      {R"({"op":"log","since":1.5})", "bad request: since must be"},
      {R"({"op":"log","since":null})", "bad request: since must be"},
      {R"({"op":"set_active","path":"Room","active":"no"})", "bad request: "},
      {R"({"op":"fly"})", "unknown op fly"},
  };
  for (const auto& c : cases) {
    // `ask` parses the reply, so even a request that is not JSON has to be answered with JSON.
    const Json reply = ask(c.request);
    ASSERT_TRUE(reply.contains("error")) << c.request.substr(0, 80) << " -> " << reply.dump();
    // rfind from position 0 matches only at the start, so a case may give just the beginning of
    // the message. The request is cut to 80 characters because the deepest one is 400000 long.
    EXPECT_EQ(reply["error"].get<std::string>().rfind(c.error, 0), 0u) << c.request.substr(0, 80) << " -> " << reply.dump();
  }
  // A refused request changed nothing.
  EXPECT_EQ(ask(R"({"op":"active","path":"Room"})")["active"], true);
}

}  // namespace
}  // namespace corv
