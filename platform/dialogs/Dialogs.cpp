#include "Dialogs.h"

#include <mutex>

#include "platform/dialogs/DefaultExtension.h"
#include "platform/dialogs/QtDialogs.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::unique_ptr<DialogProvider> g_provider;

DialogProvider& Provider() {
    std::lock_guard lock(g_mutex);
    if (!g_provider) g_provider = std::make_unique<QtDialogs>();
    return *g_provider;
}

}  // namespace

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    return Provider().MessageBox(owner, text, caption, type);
}

FileDialogResult ShowFileDialog(const FileDialogRequest& request) {
    FileDialogResult result = Provider().GetFileName(request);
    if (!result.ok || result.paths.empty()) return FileDialogResult{false, {}, request.filterIndex};
    for (auto& path : result.paths) path = ApplyDefaultExtension(path, request.defaultExt);
    return result;
}

std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial) {
    return Provider().ChooseColor(owner, initial);
}

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, const std::string& initialDir) {
    return Provider().BrowseForFolder(owner, title, initialDir);
}

std::unique_ptr<DialogProvider> SetDialogProvider(std::unique_ptr<DialogProvider> provider) {
    std::lock_guard lock(g_mutex);
    std::unique_ptr<DialogProvider> previous = std::move(g_provider);
    if (!previous) previous = std::make_unique<QtDialogs>();
    g_provider = provider ? std::move(provider) : std::make_unique<QtDialogs>();
    return previous;
}

}  // namespace platform
