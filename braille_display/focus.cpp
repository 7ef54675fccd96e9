/*
 * Forwards each BrailleFocus to the current mirror under the id the mirror gave it at
 * construction, and removes that id on destruction; spoken text goes straight to the mirror.
 */
#include "braille_display/focus.h"

#include <string>

#include "braille_display/braille_mirror.h"

namespace tessaron {
namespace {

BrailleMirror& Mirror() { return Current<BrailleMirror>::Required("Braille display mirror"); }

}  // namespace

BrailleFocus::BrailleFocus(bool routable) : id_(Mirror().Add(routable)) {}

BrailleFocus::~BrailleFocus() { Mirror().Remove(id_); }

void BrailleFocus::Show(std::string_view text, int cursor) {
  Mirror().Update(id_, BrailleLine{std::string(text), cursor});
}

int BrailleFocus::TakeRoute() { return Mirror().TakeRoute(id_); }

void ShowSpokenOnBraille(std::string_view text) { Mirror().SetSpoken(text); }

}  // namespace tessaron
