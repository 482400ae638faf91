#pragma once
// The converter's window: the AVI path, a start button that runs the encoder
// on a worker thread, the encoder's progress as a counter and a bar, and at
// the end the completion record to the window that started the program, the
// completion box and the end of the window. Cancel, exit, Enter and Escape
// end the window at once; a running conversion is stopped then, its partial
// output removed and no record sent.
#include <memory>
#include <string>
#include <thread>

#include "encoder/CAvi2Mpg.h"
#include "platform/core/Static.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/ButtonBitmaps.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"

class CConvertDlg : public CSkinDialog {
public:
    // skin: the open MpegPack pack, not owned; may be null (no pictures).
    explicit CConvertDlg(const platform::ResourcePack* skin);
    // Stops a running conversion and waits for its thread.
    ~CConvertDlg() override;

    // The command line's path and notify window; call before DoModal.
    void SetAviPath(const std::string& path) { m_aviPath = path; }
    void SetNotifyWindow(platform::HWND hwnd) { m_hNotify = hwnd; }

    const std::string& AviPath() const { return m_aviPath; }
    const std::string& ResultName() const { return m_resultName; }
    bool IsIdle() const { return m_bIdle != 0; }
    // Whether the last conversion failed (the program then ends non-zero).
    bool ConversionFailed() const { return m_failed; }

protected:
    bool OnInitDialog() override;
    void OnOK() override { EndNow(); }
    void OnCancel() override { EndNow(); }
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnStaticLButtonUp(int id);
    void ChooseFile();
    void StartConversion();
    void OnConversionDone(int code, const std::string& name, const std::string& path);
    void OnEncodeTotal(platform::WPARAM total);
    void OnEncodeProgress(platform::WPARAM current);
    void SendCompletionRecord();
    void EndNow();
    void StopWorker();

    const platform::ResourcePack* m_pSkin;
    platform::BitmapPtr m_pIcon;  // icon 128, big and small window icon
    CButtonBitmaps m_convertLooks;
    CButtonBitmaps m_cancelLooks;
    CButtonBitmaps m_chooseLooks;
    CButtonBitmaps m_exitLooks;
    CSkinButton m_convert;
    CSkinButton m_cancel;
    CSkinButton m_choose;
    CSkinButton m_exit;
    platform::HWND m_hNotify = 0;
    std::string m_resultName;
    CAvi2Mpg m_encoder;
    std::string m_aviPath;
    std::string m_totalText;
    int m_total = 0;
    platform::Window m_pathEdit;
    platform::Static m_counter;
    platform::Window m_progress;
    std::thread m_worker;
    int m_bIdle = 1;          // 1: no conversion runs; user-interface thread only
    bool m_ending = false;    // the window is ending: a finishing worker reports nothing
    bool m_failed = false;    // the last conversion failed
};
