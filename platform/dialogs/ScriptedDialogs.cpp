#include "ScriptedDialogs.h"

#include <iostream>

namespace platform {
namespace {

const char* KindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::File: return "file dialog";
    case DialogKind::Color: return "colour dialog";
    case DialogKind::Folder: return "folder picker";
    }
    return "dialog";
}

// Takes the front answer of a queue; nullopt when it is empty.
template <typename T>
std::optional<T> Take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

}  // namespace

void ScriptedDialogs::QueueMessageBoxAnswer(int answer) {
    std::lock_guard lock(m_mutex);
    m_messageBoxAnswers.push_back(answer);
}

void ScriptedDialogs::QueueFileAnswer(FileDialogResult answer) {
    std::lock_guard lock(m_mutex);
    m_fileAnswers.push_back(std::move(answer));
}

void ScriptedDialogs::QueueFileAnswer(const std::string& path, int filterIndex) {
    QueueFileAnswer(FileDialogResult{true, {path}, filterIndex});
}

void ScriptedDialogs::QueueColorAnswer(std::optional<COLORREF> answer) {
    std::lock_guard lock(m_mutex);
    m_colorAnswers.push_back(answer);
}

void ScriptedDialogs::QueueFolderAnswer(std::optional<std::string> answer) {
    std::lock_guard lock(m_mutex);
    m_folderAnswers.push_back(std::move(answer));
}

std::vector<DialogCall> ScriptedDialogs::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

bool ScriptedDialogs::HadUnexpectedCall() const {
    std::lock_guard lock(m_mutex);
    for (const auto& call : m_calls)
        if (call.unexpected) return true;
    return false;
}

std::size_t ScriptedDialogs::PendingAnswers() const {
    std::lock_guard lock(m_mutex);
    return m_messageBoxAnswers.size() + m_fileAnswers.size() + m_colorAnswers.size() + m_folderAnswers.size();
}

bool ScriptedDialogs::WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_called.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
}

// Called with m_mutex held.
void ScriptedDialogs::Record(DialogCall call) {
    if (call.unexpected)
        std::cerr << "ScriptedDialogs: unexpected " << KindName(call.kind) << " \"" << call.caption << "\": \""
                  << call.text << "\" (no fitting answer queued)\n";
    m_calls.push_back(std::move(call));
    m_called.notify_all();
}

int ScriptedDialogs::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    std::lock_guard lock(m_mutex);
    DialogCall call{DialogKind::MessageBox, owner, caption, text, type, {}, 0, false};
    auto answer = Take(m_messageBoxAnswers);
    if (!answer || !IsAnswerOf(type, *answer)) {
        call.unexpected = true;
        answer = DismissAnswer(type);
    }
    Record(std::move(call));
    return *answer;
}

FileDialogResult ScriptedDialogs::GetFileName(const FileDialogRequest& request) {
    std::lock_guard lock(m_mutex);
    DialogCall call{DialogKind::File, request.owner, request.title, request.fileName, 0, request, 0, false};
    auto answer = Take(m_fileAnswers);
    if (!answer) {
        call.unexpected = true;
        answer = FileDialogResult{false, {}, request.filterIndex};
    }
    Record(std::move(call));
    return *answer;
}

std::optional<COLORREF> ScriptedDialogs::ChooseColor(HWND owner, COLORREF initial) {
    std::lock_guard lock(m_mutex);
    DialogCall call{DialogKind::Color, owner, {}, {}, 0, {}, initial, false};
    auto answer = Take(m_colorAnswers);
    if (!answer) call.unexpected = true;
    Record(std::move(call));
    return answer ? *answer : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::BrowseForFolder(HWND owner, const std::string& title,
                                                            const std::string& initialDir) {
    std::lock_guard lock(m_mutex);
    DialogCall call{DialogKind::Folder, owner, title, initialDir, 0, {}, 0, false};
    auto answer = Take(m_folderAnswers);
    if (!answer) call.unexpected = true;
    Record(std::move(call));
    return answer ? *answer : std::nullopt;
}

}  // namespace platform
