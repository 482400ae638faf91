#pragma once
// The picture editor's nine dialog effects, driven through the page's
// buttons and the effect dialogs' sliders (EffectDialogBench.cpp).
class CPictureEditorDlg;
class QWidget;

namespace editorbench {

// Runs rounds of every dialog effect on the page's working picture and
// prints their table. mainWindow is the page's own top-level window (every
// other visible one with a slider is taken for the effect dialog). False
// when a dialog did not open or could not be driven.
bool BenchDialogEffects(CPictureEditorDlg& page, const QWidget* mainWindow, int rounds);

}  // namespace editorbench
