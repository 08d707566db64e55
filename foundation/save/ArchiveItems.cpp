// Items, cars and weapons.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Utf8.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/save/ArchiveDetail.h"

using archive_detail::ClampToInt;
using archive_detail::Increment;
using archive_detail::Key;
using engine::Log;

namespace {

// Keeps item counts, owned cars, car and weapon levels, and the best car quality, each under a key
// built from its ids. Item changes pass through WriteItemCount, which limits the count, saves it
// and then notifies listeners. Acquiring a car also feeds its quality into the stored best. The
// selected car falls back to the tuning table when none is saved, and a getter for a timed car job
// starts its countdown on first use.
std::string ItemKey(int id) {
    return Key("item_", id);
}

// Counts stay within 0 .. int max whatever the caller passes.
void WriteItemCount(int id, std::int64_t count) {
    // The floor of 0 means 3 minus 5 is stored as 0 and the shortfall is lost.
    Archive::Set(ItemKey(id), ClampToInt(std::max<std::int64_t>(count, 0)));
    EventDispatcher& bus = SingletonBase<EventDispatcher>::Singleton();
    // Both events follow the write, so listeners read the new count; they are sent even when the
    // count stays the same.
    bus.DispatchEvent(EventID::HaveItemCountChange);
    bus.DispatchEvent(EventID::ItemCountChangeId(id));
}

// Callers check for empty text first.
char32_t FirstCodePoint(const std::string& text) {
    return engine::Utf8::Next(text, 0).codePoint;
}

}  // namespace

int Archive::GetItemCount(int id) {
    return Get(ItemKey(id), 0);
}

// The sum is made in 64 bits, so adding to a full count stays at the maximum instead of wrapping.
void Archive::AddItemCount(int id, int count) {
    WriteItemCount(id, static_cast<std::int64_t>(GetItemCount(id)) + count);
}

// Reports nothing when the balance is too small, so callers have to compare with GetItemCount
// before spending.
void Archive::SubItemCount(int id, int count) {
    WriteItemCount(id, static_cast<std::int64_t>(GetItemCount(id)) - count);
}

void Archive::SetItemCount(int id, int count) {
    WriteItemCount(id, count);
}

bool Archive::HaveCar(int id) {
    return Get(Key("havacar_", id), false);
}

// Grants the car rather than returning it. Repeating the call is harmless: the flag is set again
// and the best quality can only stay or rise.
void Archive::GetCar(int id) {
    Set(Key("havacar_", id), true);
    const CarItem* row = ConfigsManager::Instance().CarSet.GetItem(id);
    if (!row) {
        Log::Error(
            fmt::format("archive: car {} has no CarSet row; it is owned but its quality is not counted", id));
        return;
    }
    UpdateCarMaxQuality(row->quality());
}

// Only the first code points are compared, so "B" replaces "A", while "SS" does not replace "S".
void Archive::UpdateCarMaxQuality(const std::string& q) {
    if (q.empty()) {
        Log::Error("archive: an empty car quality cannot raise the best quality");
        return;
    }
    const std::string stored = GetCarMaxQuality();
    // An empty stored quality is a damaged value; any real quality replaces it.
    if (stored.empty() || FirstCodePoint(stored) < FirstCodePoint(q)) Set("maxquality", q);
}

std::string Archive::GetCarMaxQuality() {
    return Get("maxquality", "A");
}

bool Archive::HaveMerge() {
    return Get("havamergecar", false);
}

void Archive::SetHaveMerge() {
    Set("havamergecar", true);
}

// The default is the first car in the tuning row. It is not saved, so a player who never chose a
// car follows changes to that table.
int Archive::GetCurSelectCarId() {
    int defaultCar = 0;
    if (const AnythingItem* row = archive_detail::Tuning(AnythingId::GarageCars)) {
        if (row->intArray().empty())
            Log::Error("archive: the tuning row 7 lists no car; the default car is 0");
        else
            defaultCar = row->intArray().front();
    }
    return Get("selectCar", defaultCar);
}

void Archive::SetCurSelectCarId(int id) {
    Set("selectCar", id);
}

int Archive::GetCarLevel(int carId) {
    return Get(Key("car_level_", carId), 0);
}

void Archive::AddCarLevel(int carId) {
    Increment(Key("car_level_", carId));
}

int Archive::GetCarGaiLiangLevel(int carId) {
    return Get(Key("car_gl_level_", carId), 0);
}

void Archive::AddCarGaiLiangLevel(int carId) {
    Increment(Key("car_gl_level_", carId));
}

int Archive::GetCarUnlockAdCount(int carId) {
    return Get(Key("car_unlock_ad_count_", carId), 0);
}

void Archive::AddCarUnlockAdCount(int carId) {
    Increment(Key("car_unlock_ad_count_", carId));
}

int Archive::GetTryOutCarCount(int carId) {
    return Get(Key("try_out_car", carId), 0);
}

void Archive::AddTryOutCarCount(int carId) {
    Increment(Key("try_out_car", carId));
}

void Archive::SetTryOutCarCount(int carId, int value) {
    Set(Key("try_out_car", carId), value);
}

// Returns the seconds left, and the first call starts the countdown by saving the current time.
// With start 1000 and total 600, time 1300 gives 300 and time 1700 gives -100, so callers must
// treat 0 or less as finished.
int Archive::GetCarBigBaoYangLastTime(int carId, int level, int totalTime) {
    const int now = NowArchiveSeconds();
    const std::string key = Key("bigbaoyangtime", carId) + std::to_string(level);
    // Tests for the key itself, so a saved start of 0 is kept as a real start.
    if (!engine::Prefs::HasKey(key)) Set(key, now);
    const int start = Get(key, now);
    return ClampToInt(static_cast<std::int64_t>(totalTime) + start - now);
}

bool Archive::IsGetFreeCar() {
    return Get("GetFreeCar", false);
}

void Archive::SetGetFreeCar() {
    Set("GetFreeCar", true);
}

bool Archive::FirstOpenLanTuShop() {
    return Get("FirstOpenLanTuShop", true);
}

void Archive::SetNotFirstOpenLanTuShop() {
    Set("FirstOpenLanTuShop", false);
}

// The underscore keeps the ids apart: car 1 with weapon 23 is "cw1_23", and car 12 with weapon 3
// is "cw12_3".
int Archive::GetPlayerWeaponLevel(int carId, int weaponId) {
    return Get(Key("cw", carId) + "_" + std::to_string(weaponId), 0);
}

// Must build the same key as GetPlayerWeaponLevel. The event carries neither id, so listeners have
// to read the levels again.
void Archive::SetPlayerWeaponUpgrade(int carId, int weaponId) {
    Increment(Key("cw", carId) + "_" + std::to_string(weaponId));
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(EventID::PlayerWeaponUpgrade);
}
