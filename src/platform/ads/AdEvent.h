#pragma once
// An event of an advertising service: handlers subscribe and get a token to
// unsubscribe with. The services raise their events from their engine hook on
// the main thread, never inside the call that caused them.
//
// Raising calls the handlers in subscription order, each inside the engine's
// guard, so a throwing handler is logged and the others still run. A handler
// may subscribe or unsubscribe anything: one unsubscribed during the raise is
// not called, one subscribed during it waits for the next raise. A handler
// that calls into a component must be unsubscribed before that component
// goes (in its onDisable), as the event cannot tell that it went.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Guard.h"

namespace ads {

template <class... Args>
class AdEvent {
public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token subscribe(Handler handler) {
    const Token token = ++lastToken_;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }
  /// An unknown or already removed token is ignored.
  void unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  void clear() { handlers_.clear(); }
  std::size_t handlerCount() const { return handlers_.size(); }

  /// `source` and `name` label a failing handler in the log.
  void raise(std::string_view source, std::string_view name, const Args&... args) {
    std::vector<Token> tokens;
    tokens.reserve(handlers_.size());
    for (const auto& h : handlers_) tokens.push_back(h.first);
    for (Token t : tokens) {
      Handler fn;
      for (const auto& h : handlers_) {
        if (h.first == t) fn = h.second;
      }
      if (fn) engine::guarded(source, name, [&] { fn(args...); });
    }
  }

private:
  std::vector<std::pair<Token, Handler>> handlers_;
  Token lastToken_ = 0;
};

}  // namespace ads
