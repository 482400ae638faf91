#pragma once
// Template 131, the sensitivity dialog, and its control ids.
#include "platform/core/DialogTemplate.h"

inline constexpr int IDD_SENSITIVITY_DIALOG = 131;
inline constexpr int IDC_SENSITIVITY_EDIT = 1000;
inline constexpr int IDC_SENSITIVITY_SCROLL = 1001;

extern const platform::DialogTemplate kSensitivityTemplate;
