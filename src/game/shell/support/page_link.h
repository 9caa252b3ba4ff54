#pragma once

#include <string>
#include <string_view>

namespace tarvo {

/// The web pages that the game points to: help, terms, privacy and the like. Where no browser takes one,
/// as on a machine without any, a popup names the page and gives its address, so that the player can
/// visit it elsewhere. Main thread only.
class PageLink {
 public:
  /// Opens the address; false, with the popup shown, where it could not be. `nameTerm` names the page.
  static bool Open(std::string_view nameTerm, const std::string& address);
  /// The popup that names a page that could not be opened.
  static void ShowUnopened(std::string_view nameTerm, const std::string& address);
};

}  // namespace tarvo
