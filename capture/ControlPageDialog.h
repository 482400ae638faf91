#pragma once
// A settings page as a modal dialog: a slider for each number setting and a
// check box for each on/off setting, applied to the camera as they move.
// User-interface thread only.
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "capture/Control.h"

namespace capture {

class ControlPageDialog final : public QDialog {
    Q_OBJECT
public:
    // `apply` is called with a control's id and new value at each change;
    // it answers false when the camera refused the value (the control then
    // goes back to its last accepted value). Each control's widget is named
    // after the control, for tests.
    ControlPageDialog(QWidget* parent, const std::string& title, const std::vector<Control>& controls,
                      std::function<bool(std::uint32_t, int)> apply, const std::string& note = {});

private:
    std::function<bool(std::uint32_t, int)> m_apply;
};

}  // namespace capture
