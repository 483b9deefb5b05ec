/*
 * Matches panel and speaker to the caption on each late update; no caption hides both.
 */
#include "scenes/cutscene/CaptionBox.h"

namespace scenes {

void CaptionBox::lateUpdate() {
  const bool spoken = caption && !caption->text.empty();
  if (panel) panel->setEnabled(spoken);
  if (speaker) speaker->setEnabled(spoken);
}

}  // namespace scenes
