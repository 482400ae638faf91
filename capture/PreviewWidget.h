#pragma once
// The live picture: a child of the video window that fills it and draws the
// newest frame, scaled to its size. Clicks pass through to the video window,
// which is dragged by its body. User-interface thread only.
#include <QWidget>

#include "capture/Frame.h"

namespace capture {

class PreviewWidget final : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* videoWindow);

    // Shows `frame` at the next paint; null shows black.
    void SetFrame(FramePtr frame);
    const FramePtr& CurrentFrame() const { return m_frame; }
    // Frames painted since creation, and the time from each frame's capture
    // to its paint (for tests and the benchmark).
    long long FramesShown() const { return m_shown; }
    double MeanLatencyMs() const { return m_shown ? static_cast<double>(m_latencyUs) / 1000.0 / static_cast<double>(m_shown) : 0.0; }
    double MaxLatencyMs() const { return static_cast<double>(m_maxLatencyUs) / 1000.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePtr m_frame;
    long long m_shown = 0;
    long long m_latencyUs = 0;
    long long m_maxLatencyUs = 0;
};

}  // namespace capture
