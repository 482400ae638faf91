#pragma once
// The main window's mode machine as data: the four modes, the events that
// change the mode, and for each event the rule CViewerDlg::EnterMode applies:
// the mode it leads to and the button and menu changes that go with it.
// A rule changes only what it names; everything else keeps its state, so the
// rules are the changes of each event, not whole pictures of a mode.
#include <array>

namespace viewer {

enum class ViewerMode { Stopped = 0, Preview = 1, Recording = 2, Surveillance = 3 };

// The modes' numbers, as the window's Mode() reports them.
inline constexpr int MODE_STOPPED = static_cast<int>(ViewerMode::Stopped);
inline constexpr int MODE_PREVIEW = static_cast<int>(ViewerMode::Preview);
inline constexpr int MODE_RECORDING = static_cast<int>(ViewerMode::Recording);
inline constexpr int MODE_SURVEILLANCE = static_cast<int>(ViewerMode::Surveillance);

enum class ModeChange {
    LiveOff,           // the live picture stopped
    LiveOn,            // the live picture started
    RecordingStarted,
    RecordingFailed,   // a recording could not start: the live picture is back
    RecordingStopped,  // by the user or by the capture component
    SurveillanceOn,
    SurveillanceOff,
    DeviceChosen,      // another camera was chosen and runs
};

// Control or menu item ids; 0 ends the list early.
using IdList = std::array<int, 6>;

enum class ItemState { Unchanged, On, Off };

struct ModeRule {
    ModeChange change;
    ViewerMode to;
    int lookButton;           // the button that gets a new normal look (0: none)
    int look;                 // that look's skin id
    IdList enable;            // buttons enabled, then
    IdList disable;           // buttons disabled
    IdList uncheck;           // mode menu items losing the check mark, then
    IdList check;             // items getting it
    IdList itemsOn;           // mode menu items enabled
    IdList itemsOff;          // mode menu items disabled
    ItemState optionsItem2;   // the options menu's second item
    bool statusToFirst;       // the status control shows its first picture again
};

// The rule of that event; every event has exactly one.
const ModeRule& RuleFor(ModeChange change);

}  // namespace viewer
