#pragma once
// A dialog provider for tests: it answers from queues filled beforehand, one
// queue per kind of dialog, and records every call. A call with no answer
// queued is recorded as unexpected, reported on stderr and answered as if the
// user had cancelled, so a test that forgot a dialog fails on its checks
// instead of hanging on a modal window.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/DialogProvider.h"

namespace platform {

enum class DialogKind { MessageBox, File, Color, Folder };

// One call as the provider saw it. Fields that do not belong to the kind stay
// at their defaults.
struct DialogCall {
    DialogKind kind = DialogKind::MessageBox;
    HWND owner = 0;
    std::string caption;          // message box caption, dialog title
    std::string text;             // message box text; folder picker's initial folder
    UINT type = 0;                // message box MB_* type
    FileDialogRequest request;    // file dialogs
    COLORREF initialColor = 0;    // colour dialog
    bool unexpected = false;      // no answer was queued, or the answer did not fit
};

class ScriptedDialogs : public DialogProvider {
public:
    // Queue the answer of the next call of each kind. Any thread.
    void QueueMessageBoxAnswer(int answer);
    void QueueFileAnswer(FileDialogResult answer);
    // Shorthand for an OK answer with one path.
    void QueueFileAnswer(const std::string& path, int filterIndex = 1);
    void QueueColorAnswer(std::optional<COLORREF> answer);
    void QueueFolderAnswer(std::optional<std::string> answer);

    // A copy of the calls so far, oldest first.
    std::vector<DialogCall> Calls() const;
    // Whether any call found no answer, or an answer its box cannot give.
    bool HadUnexpectedCall() const;
    // Answers queued but not yet taken, all kinds together.
    std::size_t PendingAnswers() const;
    // Waits until at least count calls have been made (from any thread), at
    // most timeout; whether they were.
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const;

    // A message box answer the box's type cannot give (IDYES for MB_OK) is
    // flagged unexpected and replaced by DismissAnswer(type).
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    FileDialogResult GetFileName(const FileDialogRequest& request) override;
    std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial) override;
    std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title,
                                               const std::string& initialDir) override;

private:
    void Record(DialogCall call);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_called;
    std::deque<int> m_messageBoxAnswers;
    std::deque<FileDialogResult> m_fileAnswers;
    std::deque<std::optional<COLORREF>> m_colorAnswers;
    std::deque<std::optional<std::string>> m_folderAnswers;
    std::vector<DialogCall> m_calls;
};

}  // namespace platform
