#pragma once
// Installs a dialog provider for one scope and puts the previous one back at
// its end, so a test that scripts dialogs leaves the process as it found it.
#include <memory>

#include "platform/dialogs/DialogProvider.h"

namespace platform {

class ScopedDialogProvider {
public:
    // Installs provider (see SetDialogProvider); the previous one is kept here.
    explicit ScopedDialogProvider(std::unique_ptr<DialogProvider> provider);
    // Reinstalls the previous provider and destroys the one installed here.
    ~ScopedDialogProvider();
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

private:
    std::unique_ptr<DialogProvider> m_previous;
};

}  // namespace platform
