#pragma once
// A dialog made from a numbered template: a frameless top-level window (or,
// with WS_CHILD, a child of its parent), its controls made and numbered by
// the template, WM_INITDIALOG, modal and modeless runs, and the keyboard
// handling of a dialog (Enter is IDOK, Escape is IDCANCEL).
#include "DialogTemplate.h"
#include "Window.h"

namespace platform {

class Dialog : public Window {
public:
    // The template must outlive the dialog (templates are static tables).
    explicit Dialog(const DialogTemplate& dialogTemplate, Window* parent = nullptr);
    ~Dialog() override;

    // Runs the dialog modally until EndDialog or the window's destruction
    // (0 then) or the program's quit; returns the EndDialog result, or -1 when
    // the window could not be made. The window is destroyed when it returns.
    int DoModal();
    // Makes the window modeless; shown when the template has WS_VISIBLE.
    bool Create(Window* parent = nullptr);
    // Records the result and destroys the window, which ends a modal run.
    void EndDialog(int result);
    bool IsModal() const { return m_modal; }
    const DialogTemplate& Template() const { return m_template; }

    bool PreTranslateMessage(MSG& msg) override;

protected:
    // Controls exist and have ids; bind and place them here. The return
    // value has the WM_INITDIALOG meaning (true: give the default focus).
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Build(Window* parent);

    const DialogTemplate& m_template;
    Window* m_parent;  // not owned
    bool m_modal = false;
    int m_result = 0;
};

}  // namespace platform
