// The dialog effects as a user meets them: the effect button on the page
// opens the effect dialog of the PicFx library (as the program loads it),
// and each round, inside that dialog:
//
//  - three single slider steps, each a click on the bar's right arrow (mouse
//    events through the application's dispatch), timed until the preview has
//    repainted with the result; each followed, on the same picture and with
//    the same value, by one application done alone on this thread the way
//    the dialog does it: a fresh copy of the page's picture, then the
//    imaging effect (timed as a whole and without the copy);
//  - a one-second drag of the thumb: 60 mouse moves, one every 1/60 s, each
//    to the next pixel that changes the slider's position; the preview's
//    repaints after the first move are the results shown, and the time from
//    the last move to the last repaint is how far the preview ends behind;
//
// then Escape ends the dialog. The repaint counts as done when the preview's
// paint event has been handled (the view scales the full-size result down
// to 160 x 120 as it paints).
#include "EffectDialogBench.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "EditorBenchInput.h"
#include "editor/pictureeditor/CPictureEditorDlg.h"
#include "editor/pictureeditor/PictureEditorTemplate.h"
#include "imaging/LBitmap.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Window.h"

namespace editorbench {
namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

constexpr int kSingleSteps = 3;
constexpr int kDragSteps = 60;
constexpr auto kDragInterval = std::chrono::microseconds(1'000'000 / kDragSteps);
// Longer than any one application on a 12-megapixel picture here.
constexpr int kQuietMs = 250;
constexpr int kPaintTimeoutMs = 10'000;
constexpr QSize kPreviewSize(160, 120);
// The allowance the button goal gives beyond the effect itself.
constexpr double kMarginMs = 20.0;

double MsBetween(TimePoint from, TimePoint to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

// One dialog effect: its button, and what the dialog does for a slider
// position (the same scaling as the dialog's own tables).
struct DialogEffect {
    const char* name;
    int id;
    std::function<void(imaging::LBitmap&, int position)> apply;
};

// The preview's repaints, each timed when its paint event has been handled.
class PaintClock : public QObject {
public:
    explicit PaintClock(QWidget& view) : m_view(&view) { view.installEventFilter(this); }
    ~PaintClock() override {
        if (m_view) m_view->removeEventFilter(this);
    }
    PaintClock(const PaintClock&) = delete;
    PaintClock& operator=(const PaintClock&) = delete;

    int Paints() const { return static_cast<int>(m_times.size()); }
    TimePoint PaintTime(int index) const { return m_times[static_cast<std::size_t>(index)]; }
    // loop is told to quit at the next repaint (null: none).
    void WakeOnPaint(QEventLoop* loop) { m_waiter = loop; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_view.data() || event->type() != QEvent::Paint) return false;
        // Handled here, so that the end of the paint can be timed; Qt then
        // takes the event as delivered.
        watched->event(event);
        m_times.push_back(SteadyClock::now());
        if (m_waiter) m_waiter->quit();
        return true;
    }

private:
    QPointer<QWidget> m_view;
    std::vector<TimePoint> m_times;
    QEventLoop* m_waiter = nullptr;
};

void RunEventsUntil(TimePoint deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(left.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the preview repaints for the (after + 1)th time.
bool WaitForPaint(PaintClock& clock, int after) {
    if (clock.Paints() > after) return true;
    QEventLoop loop;
    clock.WakeOnPaint(&loop);
    QTimer::singleShot(kPaintTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    clock.WakeOnPaint(nullptr);
    return clock.Paints() > after;
}

// Runs the event loop until the preview has not repainted for quietMs.
void WaitQuiet(PaintClock& clock, int quietMs) {
    for (int tries = 0; tries < 40; ++tries) {
        const int before = clock.Paints();
        RunEventsUntil(SteadyClock::now() + std::chrono::milliseconds(quietMs));
        if (clock.Paints() == before) return;
    }
}

// An area of the bar as its style places it now.
QRect PartRect(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// The position a thumb drag gives for the mouse at x, as the bar maps it.
struct ThumbTrack {
    int grab;   // where the thumb was pressed, from its left edge
    int start;  // the groove's left end
    int span;   // the groove's length less the thumb's
    int minimum, maximum;

    int PositionAt(int x) const { return QStyle::sliderValueFromPosition(minimum, maximum, x - grab - start, span); }
};

ThumbTrack TrackOf(const QScrollBar& bar, int pressX) {
    const QRect groove = PartRect(bar, QStyle::SC_ScrollBarGroove);
    const QRect thumb = PartRect(bar, QStyle::SC_ScrollBarSlider);
    return ThumbTrack{pressX - thumb.x(), groove.x(), groove.right() - thumb.width() + 1 - groove.x(), bar.minimum(),
                      bar.maximum()};
}

// The nearest x from x in direction whose position differs from x's; the
// drag turns back at the bar's ends.
int NextX(const ThumbTrack& track, int x, int& direction, int width) {
    const int position = track.PositionAt(x);
    for (int turn = 0; turn < 2; ++turn) {
        for (int next = x + direction; next >= 0 && next < width; next += direction)
            if (track.PositionAt(next) != position) return next;
        direction = -direction;
    }
    return x;
}

struct RoundFigures {
    std::vector<double> steps, applications, effects;  // one per single step
    int changes = 0;     // slider positions the drag went through
    int shown = 0;       // repaints of the preview from the first move on
    double dragMs = 0;   // first move to last move
    double lagMs = -1;   // last move to the preview's last repaint; -1: none came
    double longestGapMs = 0;  // the longest the preview went without a repaint during the drag
};

bool DriveDialog(QWidget& dialog, const imaging::LBitmap& source, const DialogEffect& effect, RoundFigures& figures) {
    auto* bar = dialog.findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* preview = nullptr;
    for (QWidget* child : dialog.findChildren<QWidget*>())
        if (child->size() == kPreviewSize) {
            preview = child;
            break;
        }
    if (!bar || !preview) return false;
    PaintClock clock(*preview);
    WaitQuiet(clock, kQuietMs);  // the first paint, and the noise and emboss dialogs' start at 50

    const QPoint arrow = PartRect(*bar, QStyle::SC_ScrollBarAddLine).center();
    for (int step = 0; step < kSingleSteps; ++step) {
        QTest::mouseMove(bar, arrow);  // the pointer comes to the arrow before the timed click
        const int before = clock.Paints();
        const TimePoint clicked = SteadyClock::now();
        QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
        if (!WaitForPaint(clock, before)) return false;
        figures.steps.push_back(MsBetween(clicked, clock.PaintTime(before)));

        const int position = bar->value();
        imaging::LBitmap picture;
        const TimePoint copyStart = SteadyClock::now();
        picture.Copy(source);
        const TimePoint effectStart = SteadyClock::now();
        effect.apply(picture, position);
        const TimePoint done = SteadyClock::now();
        figures.applications.push_back(MsBetween(copyStart, done));
        figures.effects.push_back(MsBetween(effectStart, done));
    }
    WaitQuiet(clock, kQuietMs);

    const QPoint grab = PartRect(*bar, QStyle::SC_ScrollBarSlider).center();
    const ThumbTrack track = TrackOf(*bar, grab.x());
    QTest::mouseMove(bar, grab);
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    const int paintsBefore = clock.Paints();
    int position = bar->sliderPosition();
    int x = grab.x();
    int direction = 1;
    TimePoint firstMove{}, lastMove{};
    const TimePoint pressed = SteadyClock::now();
    for (int step = 1; step <= kDragSteps; ++step) {
        RunEventsUntil(pressed + step * kDragInterval);
        x = NextX(track, x, direction, bar->width());
        lastMove = SteadyClock::now();
        if (step == 1) firstMove = lastMove;
        QTest::mouseMove(bar, QPoint(x, grab.y()));
        if (bar->sliderPosition() != position) {
            position = bar->sliderPosition();
            ++figures.changes;
        }
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, grab.y()));
    WaitQuiet(clock, kQuietMs);

    figures.dragMs = MsBetween(firstMove, lastMove);
    figures.shown = clock.Paints() - paintsBefore;
    TimePoint previous = firstMove;
    for (int i = paintsBefore; i < clock.Paints(); ++i) {
        figures.longestGapMs = std::max(figures.longestGapMs, MsBetween(previous, clock.PaintTime(i)));
        previous = clock.PaintTime(i);
    }
    if (figures.shown > 0 && clock.PaintTime(clock.Paints() - 1) > lastMove)
        figures.lagMs = MsBetween(lastMove, clock.PaintTime(clock.Paints() - 1));
    return true;
}

QWidget* FindEffectDialog(const QWidget* mainWindow) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != mainWindow && window->isVisible() &&
            window->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            return window;
    }
    return nullptr;
}

// Clicks the effect's button on the page and drives the dialog it opens.
bool RunRound(CPictureEditorDlg& page, const QWidget* mainWindow, const DialogEffect& effect, RoundFigures& figures) {
    bool driven = false;
    bool ok = false;
    QTimer finder;
    finder.setInterval(5);
    QObject::connect(&finder, &QTimer::timeout, [&] {
        QWidget* dialog = FindEffectDialog(mainWindow);
        if (!dialog) return;
        finder.stop();
        driven = true;
        ok = DriveDialog(*dialog, *page.WorkingView(), effect, figures);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    finder.start();
    Click(page.Button(effect.id).Widget());  // returns when the dialog has ended
    finder.stop();
    return driven && ok;
}

template <typename F>
std::vector<double> Each(const std::vector<RoundFigures>& rounds, F figure) {
    std::vector<double> values;
    for (const RoundFigures& round : rounds) values.push_back(static_cast<double>(figure(round)));
    return values;
}

}  // namespace

bool BenchDialogEffects(CPictureEditorDlg& page, const QWidget* mainWindow, int rounds) {
    using imaging::LBitmap;
    const DialogEffect effects[] = {
        {"Brightness", editor::IDC_EFFECT_BRIGHTNESS, [](LBitmap& p, int v) { p.ChangeIntensity(10 * v); }},
        {"Contrast", editor::IDC_EFFECT_CONTRAST, [](LBitmap& p, int v) { p.ChangeContrast(10 * v); }},
        {"Hue", editor::IDC_EFFECT_HUE, [](LBitmap& p, int v) { p.ChangeHue(v); }},
        {"Mosaic", editor::IDC_EFFECT_MOSAIC, [](LBitmap& p, int v) { p.Mosaic(v); }},
        {"Emboss", editor::IDC_EFFECT_EMBOSS, [](LBitmap& p, int v) { p.Emboss(0, 10 * v); }},
        {"Add Noise", editor::IDC_EFFECT_NOISE, [](LBitmap& p, int v) { p.AddNoise(10 * v, 0); }},
        {"Sharpen", editor::IDC_EFFECT_SHARPEN, [](LBitmap& p, int v) { p.Sharpen(10 * v); }},
        {"Average", editor::IDC_EFFECT_AVERAGE, [](LBitmap& p, int v) { p.AverageFilter(v); }},
        {"Rotate", editor::IDC_EFFECT_ROTATE, [](LBitmap& p, int v) { p.Rotate((10 * v) % 36000, 0, 0); }},
    };
    std::printf("\n%d single steps and one drag of %d moves in 1 s per round, %d rounds\n", kSingleSteps, kDragSteps,
                rounds);
    std::printf("| effect | step to repainted, ms | copy + effect alone, ms | effect alone, ms | step / (copy + effect) "
                "| step - (copy + effect), ms | drag: position changes | drag, ms | results shown | last move to "
                "repainted, ms: median, worst | worst / (copy + effect) | longest without a repaint, ms: worst "
                "| within 2 x (copy + effect) + %.0f ms |\n",
                kMarginMs);
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const DialogEffect& effect : effects) {
        std::vector<RoundFigures> figures;
        std::vector<double> steps, applications, effectsAlone, ratios, rests;
        for (int r = 0; r < rounds; ++r) {
            RoundFigures round;
            if (!RunRound(page, mainWindow, effect, round)) {
                std::fprintf(stderr, "%s: the dialog did not open or could not be driven\n", effect.name);
                return false;
            }
            for (std::size_t i = 0; i < round.steps.size(); ++i) {
                steps.push_back(round.steps[i]);
                applications.push_back(round.applications[i]);
                effectsAlone.push_back(round.effects[i]);
                ratios.push_back(round.steps[i] / round.applications[i]);
                rests.push_back(round.steps[i] - round.applications[i]);
            }
            figures.push_back(round);
        }
        const std::vector<double> lags = Each(figures, [](const RoundFigures& f) { return f.lagMs; });
        const bool lagMissing = std::any_of(lags.begin(), lags.end(), [](double lag) { return lag < 0; });
        const double worstLag = *std::max_element(lags.begin(), lags.end());
        const double application = Median(applications);
        const double worstGap = [&] {
            const std::vector<double> gaps = Each(figures, [](const RoundFigures& f) { return f.longestGapMs; });
            return *std::max_element(gaps.begin(), gaps.end());
        }();
        const bool met = !lagMissing && worstLag <= 2 * application + kMarginMs;
        std::printf("| %s | %.1f | %.1f | %.1f | %.2f | %.1f | %.0f | %.0f | %.0f | %.1f, %.1f | %.2f | %.1f | %s |\n",
                    effect.name, Median(steps), application, Median(effectsAlone), Median(ratios), Median(rests),
                    Median(Each(figures, [](const RoundFigures& f) { return f.changes; })),
                    Median(Each(figures, [](const RoundFigures& f) { return f.dragMs; })),
                    Median(Each(figures, [](const RoundFigures& f) { return f.shown; })), Median(lags), worstLag,
                    worstLag / application, worstGap, lagMissing ? "no result after the last move" : met ? "yes" : "no");
        std::fflush(stdout);
    }
    return true;
}

}  // namespace editorbench
