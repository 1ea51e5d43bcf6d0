// Camera lists ("m_MutliCamera") as another participant's client sets them:
// any text, one list a line, read as JSON. Each list is read as the engine
// hands it over at joining and as the session stores a change, and the
// attendee list's rows for it are worked out as the list keeps them from
// one list to the next: the user always keeps exactly one main row, under
// the default camera, and every other row is an enabled camera, once.
#include "FuzzSupport.h"

#include "UserProperties.h"
#include "collab/CameraRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class FuzzUser : public CUser
{
public:
    int GetType() override { return 1; }
    int GetUserId() override { return 2; }
    int GetThirdId() override { return 0; }
    const char* GetName() override { return "peer"; }
    int GetRole() override { return 0; }
    bool HasVideo() override { return true; }
    bool HasAudio() override { return true; }
    TLVariant GetProperty(const char* name) override
    {
        const auto it = m_properties.find(name);
        return it == m_properties.end() ? TLVariant() : it->second;
    }
    void SetProperty(const char* name, const TLVariant& value) override { m_properties[name] = value; }

private:
    std::map<std::string, TLVariant> m_properties;
};

void checkReading(SharedRef<CUser>& user)
{
    const int count = getCameraCount(user);
    FUZZ_CHECK(count >= 0 && count <= MaxCameras);
    const int main = getDefaultCameraIndex(user);
    FUZZ_CHECK(main >= 0 && main < std::max(count, 1));
    for (int i = -2; i < count + 2; ++i) {
        const bool enabled = isCameraEnabled(user, unsigned(i));
        FUZZ_CHECK(!enabled || (i >= 0 && i < count));
        const bool isDefault = isDefaultCamera(user, unsigned(i));
        FUZZ_CHECK(!isDefault || count == 0 || (i >= 0 && i < count));
        (void)getCameraName(user, unsigned(i));
        (void)isCameraWatched(user, i);
    }
}

// The rows one list gives, applied to the rows the user had.
void checkRows(SharedRef<CUser>& user, std::vector<int>& present)
{
    const std::vector<int> rows = CameraRows::of(user);
    FUZZ_CHECK(!rows.empty() && rows.front() == getDefaultCameraIndex(user));
    FUZZ_CHECK(int(rows.size()) <= std::max(getCameraCount(user), 1));
    for (size_t i = 1; i < rows.size(); ++i) {
        FUZZ_CHECK(rows[i] != rows.front());
        FUZZ_CHECK(i == 1 || rows[i] > rows[i - 1]);
        FUZZ_CHECK(isCameraEnabled(user, unsigned(rows[i])));
    }
    const std::vector<int> gone = CameraRows::stale(present, rows);
    FUZZ_CHECK(std::find(gone.begin(), gone.end(), rows.front()) == gone.end());
    std::vector<int> kept;
    for (int camera : present) {
        if (std::find(gone.begin(), gone.end(), camera) == gone.end())
            kept.push_back(camera);
    }
    for (int camera : rows) {
        if (std::find(kept.begin(), kept.end(), camera) == kept.end())
            kept.push_back(camera);
    }
    std::sort(kept.begin(), kept.end());
    std::vector<int> wanted(rows);
    std::sort(wanted.begin(), wanted.end());
    FUZZ_CHECK(kept == wanted);
    present = kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    discardStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 256 * 1024)
        return 0;
    SharedRef<CUser> atJoin(new FuzzUser);
    SharedRef<CUser> stored(new FuzzUser);
    std::vector<int> rowsAtJoin;
    std::vector<int> rowsStored;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start <= size) {
        const char* end = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
        const size_t length = end ? size_t(end - (text + start)) : size - start;
        TLVariant list;
        unsigned position = 0;
        TLVariant::DeserializeFromJSON(TLString(text + start, int(length)), list, position);

        atJoin->SetProperty(UserProp::MultiCamera, list);
        checkReading(atJoin);
        checkRows(atJoin, rowsAtJoin);

        setCameraList(stored, list);
        TLVariant kept = stored->GetProperty(UserProp::MultiCamera);
        FUZZ_CHECK(kept.Size() <= unsigned(MaxCameras));
        checkReading(stored);
        checkRows(stored, rowsStored);
        setCameraWatched(stored, true, getDefaultCameraIndex(stored));
        setCameraWatched(stored, false, MaxCameras);
        start += length + 1;
    }
    return 0;
}
