#include "EditorSession.h"

#include <gtest/gtest.h>

#include "Poll.h"
#include "ScreenPixels.h"

namespace kivo::usertest {

namespace {

constexpr const char* kMainCaption = "KIVOEDIT";

// The buttons' places on the window's skin, in EditorButton's order.
constexpr QRect kButtons[] = {
    {10, 54, 72, 28},  {87, 54, 66, 28}, {159, 54, 96, 28}, {259, 54, 48, 28},
    {310, 54, 60, 28}, {641, 8, 20, 20}, {668, 8, 20, 20},
};

}  // namespace

EditorSession::EditorSession() : ProgramSession("KivoEdit", kMainCaption) {}

EditorSession::EditorSession(const ProgramSession& host) : ProgramSession("KivoEdit", kMainCaption, host) {}

bool EditorSession::Launch() {
    if (!StartProgram()) return false;
    // Up at its size, and its skin drawn: the page button row is no flat area.
    const bool shown = Eventually([&] {
        const auto main = MainWindow();
        return main && main->rect.size() == kWindowSize &&
               ColourCount(GrabClient(ButtonRect(EditorButton::Pictures).united(ButtonRect(EditorButton::Share)))) > 8;
    });
    if (!shown) {
        Desktop().Snapshot("start-failed");
        ADD_FAILURE() << "KivoEdit's window did not come up drawn";
        return false;
    }
    return true;
}

QRect EditorSession::ButtonRect(EditorButton button) { return kButtons[static_cast<int>(button)]; }

void EditorSession::Click(EditorButton button) const {
    const QPoint middle = ButtonRect(button).center();
    Input().Click(At(middle.x(), middle.y()));
}

}  // namespace kivo::usertest
