#include "viewer/app/ViewerModes.h"

#include <algorithm>
#include <iterator>

#include "resources/skins/KvResIds.h"
#include "viewer/app/ViewerIds.h"

namespace viewer {
namespace {

namespace ids = kivo::skin::kvres;
using enum ModeChange;
using enum ItemState;

// While recording, nothing that would disturb the file may be started; while
// watching, the picture may not stop and no recording may start. The menu's
// check stays on exactly the item of the current mode. A device change
// brings the live picture back from any mode but recording and leaves the
// watch running, so its surveillance look and check stay.
constexpr ModeRule kRules[] = {
    {LiveOff, ViewerMode::Stopped, IDC_LIVE, ids::IDB_LIVE_OFF,
     {IDC_LIVE}, {IDC_STILL, IDC_SURVEILLANCE, IDC_RECORD},
     {ID_MODE_PREVIEW}, {},
     {}, {ID_MODE_SNAPSHOT, ID_MODE_RECORD, ID_MODE_CCTV}, Unchanged, false},
    {LiveOn, ViewerMode::Preview, IDC_LIVE, ids::IDB_LIVE_ON,
     {IDC_LIVE, IDC_STILL, IDC_SURVEILLANCE, IDC_RECORD}, {},
     {}, {ID_MODE_PREVIEW},
     {ID_MODE_SNAPSHOT, ID_MODE_RECORD, ID_MODE_CCTV}, {}, Unchanged, false},
    {RecordingStarted, ViewerMode::Recording, IDC_RECORD, ids::IDB_RECORD_PRESSED,
     {IDC_RECORD}, {IDC_MPEG, IDC_SURVEILLANCE, IDC_LIVE, IDC_STILL, IDC_AUDIO},
     {ID_MODE_PREVIEW}, {ID_MODE_RECORD},
     {}, {ID_MODE_PREVIEW, ID_MODE_SNAPSHOT, ID_MODE_CCTV, ID_MODE_MPEG}, Off, false},
    {RecordingFailed, ViewerMode::Preview, 0, 0, {}, {}, {}, {}, {}, {}, Unchanged, false},
    {RecordingStopped, ViewerMode::Preview, IDC_RECORD, ids::IDB_RECORD_NORMAL,
     {IDC_RECORD, IDC_MPEG, IDC_SURVEILLANCE, IDC_LIVE, IDC_STILL, IDC_AUDIO}, {},
     {ID_MODE_RECORD}, {ID_MODE_PREVIEW},
     {ID_MODE_PREVIEW, ID_MODE_SNAPSHOT, ID_MODE_CCTV, ID_MODE_MPEG}, {}, On, true},
    {SurveillanceOn, ViewerMode::Surveillance, IDC_SURVEILLANCE, ids::IDB_SURVEILLANCE_PRESSED,
     {IDC_SURVEILLANCE}, {IDC_RECORD, IDC_LIVE},
     {ID_MODE_PREVIEW}, {ID_MODE_CCTV},
     {}, {ID_MODE_PREVIEW, ID_MODE_RECORD}, Unchanged, false},
    {SurveillanceOff, ViewerMode::Preview, IDC_SURVEILLANCE, ids::IDB_SURVEILLANCE_NORMAL,
     {IDC_SURVEILLANCE, IDC_RECORD, IDC_LIVE}, {},
     {ID_MODE_CCTV}, {ID_MODE_PREVIEW},
     {ID_MODE_PREVIEW, ID_MODE_RECORD}, {}, Unchanged, true},
    {DeviceChosen, ViewerMode::Preview, IDC_LIVE, ids::IDB_LIVE_ON,
     {IDC_LIVE, IDC_STILL, IDC_RECORD, IDC_SURVEILLANCE}, {},
     {}, {ID_MODE_PREVIEW},
     {ID_MODE_SNAPSHOT, ID_MODE_RECORD, ID_MODE_CCTV}, {}, Unchanged, false},
};

// The table is in the order of the events, so that RuleFor is an index.
constexpr bool InEventOrder() {
    for (std::size_t i = 0; i < std::size(kRules); ++i)
        if (static_cast<std::size_t>(kRules[i].change) != i) return false;
    return true;
}
static_assert(InEventOrder() && std::size(kRules) == static_cast<std::size_t>(DeviceChosen) + 1,
              "one mode rule for every event, in the order of the events");

}  // namespace

const ModeRule& RuleFor(ModeChange change) { return kRules[static_cast<std::size_t>(change)]; }

}  // namespace viewer
