#pragma once
// The video mail page (page 139): the user picks a movie or a picture in
// the folder tree of the movie, pictures and surveillance folders, or with
// the file chooser, sees it in the preview (a picture view or the movie's
// first frame), types a recipient, a subject and a message, and mails the
// file: directly through the system's sendmail program (the send button),
// or handed to the user's own mail program to finish there (the compose
// button). What was typed is kept until a send has succeeded. User-interface
// thread.
#include <memory>
#include <string>

#include "editor/album/CAlbumFolderTree.h"
#include "editor/movie/CMovieObject.h"
#include "editor/pagehost/CPageDlg.h"
#include "editor/pagehost/SkinButtonSetup.h"
#include "platform/core/Edit.h"
#include "platform/core/Static.h"
#include "platform/core/TreeView.h"

namespace platform {
class ResourcePack;
}
namespace imaging {
class LBitmapWindow;
}

class CMailPage : public CPageDlg {
public:
    // skin: the KvRes2 pack (background 13090, the buttons); own: the
    // editor's own pack (tree icons). Not owned; either may be null; both
    // must outlive the page.
    CMailPage(const platform::ResourcePack* skin, const platform::ResourcePack* own);
    ~CMailPage() override;

    // Deletes every tree item and inserts the roots again ("Movie",
    // "Pictures", "Cctv"), each filled from its folder.
    void RebuildMailTree();
    void RereadFolders() override { RebuildMailTree(); }
    // Shows the attachment path in the preview: a movie (.avi, .mpg, .mpeg,
    // .m1v, any case) in the movie area, anything else in the picture area.
    void ShowAttachment();

    // State, for the tests.
    const std::string& AttachmentPath() const { return m_strAttachPath; }
    int PictureFlag() const { return m_bPicture; }
    imaging::LBitmapWindow* PictureView() const { return m_pPictureView.get(); }
    editor::CMovieObject& Movie() { return m_movie; }
    platform::TreeCtrl& Tree() { return m_tree; }
    const CAlbumFolderTree& AlbumTree() const { return m_albumTree; }
    platform::Static& PictureArea() { return m_pictureArea; }
    platform::Static& MovieArea() { return m_movieArea; }
    platform::Static& PathLabel() { return m_pathLabel; }
    platform::Edit& RecipientEdit() { return m_recipient; }
    platform::Edit& SubjectEdit() { return m_subject; }
    platform::Edit& MessageEdit() { return m_message; }
    CSkinButton& ChooseButton() { return m_chooseButton; }
    CSkinButton& SendButton() { return m_sendButton; }
    CSkinButton& ComposeButton() { return m_composeButton; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnChooseFile();
    void OnSendDirect();
    void OnCompose();
    void OnTreeSelChanged(platform::HTREEITEM item);
    void ShowPicture();
    void ShowMovie();
    void Prompt(const char* text);

    const platform::ResourcePack* m_pSkin;
    const platform::ResourcePack* m_pOwn;
    platform::TreeCtrl m_tree;
    CAlbumFolderTree m_albumTree;
    platform::Static m_pictureArea, m_movieArea, m_pathLabel;
    platform::Edit m_recipient, m_subject, m_message;
    CSkinButton m_chooseButton, m_sendButton, m_composeButton;
    SkinButtonLooks m_chooseLooks, m_sendLooks, m_composeLooks;
    std::unique_ptr<imaging::LBitmapWindow> m_pPictureView;
    editor::CMovieObject m_movie;  // no owner: the page does not play it
    std::string m_strAttachPath;
    int m_bPicture = 1;
};
