#pragma once

// The form the build area's select and not-enough popups share on top of PopupBase: the layout of
// a string-table entry with its dim layer, the opening frames and the frame that holds the content.

#include "foundation/PopupBase.h"

class BuildPopup : public PopupBase {
protected:
    /// Plays the open sound, adds the layout of layoutEntry with its dim layer, plays frames
    /// 0 to 20 and returns the content frame (null when the layout is missing).
    engine::Node* openFrame(int layoutEntry);
};
