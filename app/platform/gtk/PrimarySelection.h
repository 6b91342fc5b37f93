#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/platform/Clipboard.h"

// X's and Wayland's primary selection: what a middle click pastes.
namespace Clipboard {

std::optional<std::string> ReadPrimarySelection(std::chrono::milliseconds timeout = kOwnerTimeout);

// Offers the primary selection as text; its bytes are asked of `selected` only when
// another program asks for them, so a selection of 100 MB costs nothing until it is
// pasted. The offer stands until another program takes the primary selection or
// WithdrawPrimarySelection is called.
void OfferPrimarySelection(std::function<std::string()> selected);
void WithdrawPrimarySelection();

} // namespace Clipboard
