#include "capture/CCapStuffp.h"

struct CCapStuffp::Impl {};

CCapStuffp::CCapStuffp() : m_pImpl(std::make_unique<Impl>()) {}
CCapStuffp::~CCapStuffp() = default;

void CCapStuffp::DeviceEnum(std::vector<std::string>& devices)
{
    devices.clear();
    devices.push_back("Kivo Test Camera");
}

long CCapStuffp::InitStillGraph(int)
{
    m_nFrameWidth = 320;
    m_nFrameHeight = 240;
    m_nResolutionClass = 2;
    m_nPreviewing = 1;
    return 0;
}

void CCapStuffp::InitSnapShot(std::string, int) {}
void CCapStuffp::MakeOptionMenu(std::vector<std::string>& pages) { pages.clear(); }
void CCapStuffp::GetDefaultAudioCapture(std::string* audioFilter, int& available)
{
    if (audioFilter)
        audioFilter->clear();
    available = 0;
}
void CCapStuffp::CamPreview() { m_nPreviewing = 1; }
void CCapStuffp::StopPreview() { m_nPreviewing = 0; }
void CCapStuffp::ClearGraphs() { m_nPreviewing = 0; m_nRecording = 0; }
long CCapStuffp::InitCaptureGraph(std::string, int) { return 1; }
void CCapStuffp::ChangeResolution(int) {}
void CCapStuffp::CapturePinFilter(int) {}
void CCapStuffp::CopyBuffer(unsigned char*, int& ok) { ok = 0; }
void CCapStuffp::SnapShotDestroy() {}
