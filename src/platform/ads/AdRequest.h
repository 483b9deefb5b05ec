#pragma once
// A request for an ad from the banner network, with extra key/value pairs
// (such as "npa" = "1" for non-personalised ads). Built with AdRequest::Builder.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ads {

class AdRequest {
public:
  using Extras = std::vector<std::pair<std::string, std::string>>;

  class Builder {
  public:
    /// A key given twice keeps its first place and its last value.
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const { return AdRequest(extras_); }

  private:
    Extras extras_;
  };

  AdRequest() = default;
  /// In the order first added.
  const Extras& extras() const { return extras_; }
  std::optional<std::string> extra(std::string_view key) const;
  /// "npa=1,k=v", or "" with no extras.
  std::string describe() const;

  friend bool operator==(const AdRequest&, const AdRequest&) = default;

private:
  explicit AdRequest(Extras extras) : extras_(std::move(extras)) {}
  Extras extras_;
};

}  // namespace ads
