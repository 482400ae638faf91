/*
 * Builds a form with one row for each control and sends every change straight to the caller's
 * apply function. A refused value is put back with the widget's signals blocked, so the undo does
 * not call apply again. Nothing waits for the Close button, so closing the dialog undoes nothing.
 */
#include "capture/ControlPageDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace capture {

ControlPageDialog::ControlPageDialog(QWidget* parent, const std::string& title, const std::vector<Control>& controls,
                                     std::function<bool(std::uint32_t, int)> apply, const std::string& note)
    : QDialog(parent), m_apply(std::move(apply)) {
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    if (!note.empty()) layout->addWidget(new QLabel(QString::fromStdString(note), this));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const Control& control : controls) {
        const QString name = QString::fromStdString(control.name);
        if (control.kind == Control::Kind::Boolean) {
            auto* box = new QCheckBox(this);
            box->setObjectName(name);
            box->setChecked(control.value != 0);
            // The id is captured by value, as the caller's list may be gone when the signal fires.
            connect(box, &QCheckBox::toggled, this, [this, box, id = control.id](bool on) {
                if (!m_apply(id, on ? 1 : 0)) {
                    const QSignalBlocker block(box);
                    box->setChecked(!on);
                }
            });
            form->addRow(name, box);
            continue;
        }
        auto* row = new QHBoxLayout;
        auto* slider = new QSlider(Qt::Horizontal, this);
        auto* value = new QLabel(QString::number(control.value), this);
        slider->setObjectName(name);
        slider->setRange(control.minimum, control.maximum);
        slider->setSingleStep(control.step);
        // A tenth of the range, but at least one step: -64 to 64 gives 12, while 0 to 5 gives 0
        // and falls back to the step.
        slider->setPageStep(std::max(control.step, (control.maximum - control.minimum) / 10));
        // Set after the range, which would clamp it, and before connect, so that opening the page
        // applies nothing.
        slider->setValue(control.value);
        slider->setMinimumWidth(200);
        value->setMinimumWidth(40);
        // The mutable lambda remembers the last accepted value: if 10 is accepted and 11 refused,
        // slider and label both return to 10.
        connect(slider, &QSlider::valueChanged, this,
                [this, slider, value, id = control.id, last = control.value](int v) mutable {
                    if (m_apply(id, v)) {
                        last = v;
                    } else {
                        const QSignalBlocker block(slider);
                        slider->setValue(last);
                    }
                    value->setText(QString::number(last));
                });
        row->addWidget(slider);
        row->addWidget(value);
        form->addRow(name, row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace capture
