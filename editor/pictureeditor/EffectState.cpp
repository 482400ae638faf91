/*
 * Keeps one number per effect row, which Applied moves on and Swapped moves back or, on a redo, on
 * again. A Dialog counter at 2 drops to 1 on undo and returns to 2 on the next swap.
 */
#include "editor/pictureeditor/EffectState.h"

namespace editor {

void EffectState::Reset() {
    m_values.fill(0);
    m_nLastEffect = -1;
    m_bUndoAvailable = false;
    m_bRedo = false;
}

void EffectState::Applied(int index, bool undoKept) {
    int& value = m_values[static_cast<std::size_t>(index)];
    switch (EffectRows()[static_cast<std::size_t>(index)].kind) {
    case EffectKind::GrayScale: value = 1; break;
    case EffectKind::Toggle: value = 1 - value; break;
    case EffectKind::Dialog: ++value; break;
    }
    m_nLastEffect = index;
    m_bUndoAvailable = undoKept;
    m_bRedo = false;
}

int EffectState::Swapped() {
    const int index = m_nLastEffect;
    // Needs an Applied since the last Reset: with m_nLastEffect still -1 the cast gives an index
    // far outside the array.
    int& value = m_values[static_cast<std::size_t>(index)];
    if (EffectRows()[static_cast<std::size_t>(index)].kind == EffectKind::Dialog)
        value += m_bRedo ? 1 : -1;
    else
        value = 1 - value;
    m_bRedo = !m_bRedo;
    return index;
}

}  // namespace editor
