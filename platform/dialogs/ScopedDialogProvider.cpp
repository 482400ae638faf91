#include "ScopedDialogProvider.h"

#include "platform/dialogs/Dialogs.h"

namespace platform {

ScopedDialogProvider::ScopedDialogProvider(std::unique_ptr<DialogProvider> provider)
    : m_previous(SetDialogProvider(std::move(provider))) {}

ScopedDialogProvider::~ScopedDialogProvider() { SetDialogProvider(std::move(m_previous)); }

}  // namespace platform
