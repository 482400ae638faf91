#pragma once
// What the picture editor knows about the effects in force on the working
// picture: for each effect button a value (GrayScale's flag, the toggles of
// Invert, Flip and Reverse, the application counters of the dialog effects),
// the last effect applied, and whether an undo or a redo is next. A button
// shows its applied look while its value is above 0. Plain data; the page
// keeps the pictures and the files.
#include <array>

#include "editor/pictureeditor/EffectTable.h"

namespace editor {

class EffectState {
public:
    // Everything back to 0: no effect in force, nothing to undo.
    void Reset();
    // The effect at row index was applied; it becomes the step to undo.
    // undoKept: whether the picture before it was kept (else undo stays off).
    void Applied(int index, bool undoKept);
    // The undo button swapped the working and the undo picture: the last
    // effect's value goes back (or forward, for a redo) and the next press
    // does the opposite. Returns the row index of that effect.
    int Swapped();
    // The picture to swap back to is gone: the undo button does nothing.
    void DropUndo() { m_bUndoAvailable = false; }

    bool IsApplied(int index) const { return m_values[static_cast<std::size_t>(index)] > 0; }
    int Value(int index) const { return m_values[static_cast<std::size_t>(index)]; }
    int LastEffect() const { return m_nLastEffect; }
    bool UndoAvailable() const { return m_bUndoAvailable; }
    bool Redo() const { return m_bRedo; }

private:
    std::array<int, kEffectCount> m_values{};
    int m_nLastEffect = -1;
    bool m_bUndoAvailable = false;
    bool m_bRedo = false;
};

}  // namespace editor
