/*
 * Runs the remote-content requests as operations: each function hands RemoteContentSystem a step
 * that returns false while work remains and true once it has called Succeed or Fail. The
 * catalogue, settings, injected faults and cache paths live in that one shared system, and the
 * steps look them up when they run, not when the request is made. Initialisation has to fill the
 * catalogue first, because the later steps dereference it. Downloads and scene loads spread over
 * several steps and keep their progress in shared state; the other operations finish in a single
 * step.
 */
#include "engine/assets/RemoteContent.h"

#include <algorithm>
#include <fstream>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/RemoteContentSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

RemoteContentSystem& S() {
    return RemoteContentSystem::Get();
}

std::string Join(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// The running state of one dependency download.
struct Download {
    // One bundle still to be fetched. `size` is the number of bytes MissingBytes reported for it,
    // and `copied` is also the offset at which the next slice starts reading.
    struct Part {
        std::filesystem::path from, to;
        std::int64_t size = 0, copied = 0;
    };
    // Set on the first step, so the part list and the total are worked out once and stay fixed for
    // the rest of the download.
    bool planned = false;
    std::vector<Part> parts;
    // Sums over all parts. Bundles that needed nothing are not counted, so progress measures the
    // bytes to fetch and not the full size of the bundles.
    std::int64_t total = 0, copied = 0;
    int frames = 0;
};

// Copies up to `budget` bytes of the download; false with `error`.
bool CopySome(Download& d, std::int64_t budget, std::string& error) {
    // Budget left over from one part flows into the next. With a budget of 5 and parts of 3 and 4
    // bytes, the first call finishes the first part and copies 2 bytes of the second; the next
    // call resumes that one at offset 2.
    for (auto& part : d.parts) {
        if (budget <= 0) break;
        if (part.copied >= part.size) continue;
        // Bytes gather under a .part name beside the target, so the final name never holds a
        // half-copied bundle.
        const auto partial = std::filesystem::path(part.to).concat(".part");
        std::error_code ec;
        // The error code is not looked at here; if the folder is missing, opening the output below
        // fails and reports it.
        std::filesystem::create_directories(part.to.parent_path(), ec);
        std::ifstream in(part.from, std::ios::binary);
        // The first slice truncates, which clears a .part file left by an earlier run; later
        // slices append to what this download has already written. The files are reopened for each
        // slice, so none stays open between steps.
        std::ofstream out(partial, std::ios::binary | (part.copied ? std::ios::app : std::ios::trunc));
        if (!in || !out) {
            error = "cannot copy " + part.from.string();
            return false;
        }
        const std::int64_t n = std::min(budget, part.size - part.copied);
        std::vector<char> buffer(static_cast<std::size_t>(n));
        in.seekg(part.copied);
        in.read(buffer.data(), n);
        out.write(buffer.data(), in.gcount());
        // A short read means the source has fewer bytes than were planned. Going on would leave
        // `copied` out of step with the .part file, so the download stops.
        if (in.gcount() != n || !out) {
            error = "cannot copy " + part.from.string() + " (it changed while downloading?)";
            return false;
        }
        // Closing flushes the buffered bytes and frees the file before the rename below; Windows
        // may refuse to rename a file that is still open.
        out.close();
        part.copied += n;
        d.copied += n;
        budget -= n;
        if (part.copied == part.size) {
            // Only a part whose planned bytes have all been written gets its final name.
            std::filesystem::rename(partial, part.to, ec);
            if (ec) {
                error = "cannot store " + part.to.string() + ": " + ec.message();
                return false;
            }
        }
    }
    return true;
}

// Removing a .part that does not exist is no error, so this can run over all parts. Bundles
// already renamed to their final name stay in the cache.
void DropPartials(const Download& d) {
    for (const auto& part : d.parts) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(part.to).concat(".part"), ec);
    }
}

// The first entry of a key that `wanted` accepts; none with `error`.
const RemoteEntry* FirstEntry(const std::string& key, bool scene, std::string& error) {
    // With `scene` set only scene entries match; without it, everything but scenes and groups, as
    // a group has no file to load. A label shared by several entries yields the first fit in file
    // order. The pointer leads into the current catalogue and must not be kept past its
    // replacement.
    for (const RemoteEntry* e : S().catalog->Resolve(key))
        if ((e->kind == "scene") == scene && e->kind != "group") return e;
    error = "no " + std::string(scene ? "scene" : "asset") + " entry for the key '" + key + "'";
    return nullptr;
}

}  // namespace

// A running download reads downloadFrames at every step, so a change also affects the slices it
// has yet to copy.
void RemoteContent::Configure(const RemoteContentSettings& settings) {
    S().settings = settings;
}

// The reference leads to the live flags. Operations test them when their step runs, so a flag set
// after the request can still make it fail.
RemoteContentFaults& RemoteContent::Faults() {
    return S().faults;
}

// Stays true after a failed update, since the old catalogue is only replaced by one that parsed.
bool RemoteContent::IsInitialized() {
    return S().catalog.has_value();
}

ContentHandle<bool> RemoteContent::InitializeAsync() {
    RemoteContentSystem& s = S();
    // A pending or successful initialisation is handed out again, so repeated calls share one
    // handle. Only a finished, failed one gives way to a new attempt.
    if (s.initialize && !(s.initialize->IsDone() && !s.initialize->Succeeded())) return s.initialize;
    s.initialize = s.Start<bool>("Initialize", false, false, [](ContentOperation<bool>& op) {
        RemoteContentSystem& sys = S();
        if (sys.faults.failInitialize) {
            RemoteContentSystem::Fail(op, "initialisation failed (injected)");
            return true;
        }
        std::optional<RemoteCatalog> catalog;
        // The cached catalogue comes first, so a run keeps the content version it last applied
        // until ApplyCatalogUpdates changes it. A cached file that is absent or does not parse
        // falls through to the remote one.
        const auto cached = sys.CacheFolder() / "catalog.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(cached, ec))
            if (const auto doc = ContentFiles::ReadJson(cached, "the cached catalogue"))
                catalog = RemoteCatalog::Parse(*doc, "the cached catalogue");
        if (!catalog) catalog = sys.ReadRemoteCatalog("the remote catalogue");
        if (!catalog) {
            RemoteContentSystem::Fail(op, "no catalogue could be read from " + sys.RemoteFolder().string());
            return true;
        }
        sys.catalog = std::move(catalog);
        RemoteContentSystem::Succeed(op, true);
        return true;
    });
    return s.initialize;
}

ContentHandle<std::vector<std::string>> RemoteContent::FindCatalogUpdates(bool autoRelease) {
    return S().Start<std::vector<std::string>>(
        "FindCatalogUpdates", true, autoRelease, [](ContentOperation<std::vector<std::string>>& op) {
            RemoteContentSystem& sys = S();
            if (sys.faults.failCheckForUpdates) {
                RemoteContentSystem::Fail(op, "the update check failed (injected)");
                return true;
            }
            const auto remote = sys.ReadRemoteCatalog("the remote catalogue");
            if (!remote) {
                RemoteContentSystem::Fail(op, "the remote catalogue cannot be read");
                return true;
            }
            std::vector<std::string> changed;
            // Versions are compared for being different, not newer, so going from "3" back to "2"
            // also counts as an update. "remote" is the one id that ApplyCatalogUpdates accepts;
            // an empty list means there is nothing to apply.
            if (remote->version != sys.catalog->version) changed.push_back("remote");
            RemoteContentSystem::Succeed(op, std::move(changed));
            return true;
        });
}

ContentHandle<std::vector<AppliedCatalog>> RemoteContent::ApplyCatalogUpdates(
    std::vector<std::string> catalogIds, bool autoRelease) {
    return S().Start<std::vector<AppliedCatalog>>(
        "ApplyCatalogUpdates(" + Join(catalogIds) + ")", true, autoRelease,
        [ids = std::move(catalogIds)](ContentOperation<std::vector<AppliedCatalog>>& op) {
            RemoteContentSystem& sys = S();
            if (sys.faults.failUpdateCatalogs) {
                RemoteContentSystem::Fail(op, "the catalogue update failed (injected)");
                return true;
            }
            std::vector<AppliedCatalog> locators;
            // Ids are applied one by one: an unknown id fails the operation but does not undo a
            // "remote" handled before it. An empty list succeeds and changes nothing.
            for (const std::string& id : ids) {
                if (id != "remote") {
                    RemoteContentSystem::Fail(op, "no catalogue '" + id + "'");
                    return true;
                }
                const auto file = sys.RemoteFolder() / "catalog.json";
                // The raw text is kept beside the parsed form so that the cache gets the file as
                // it was read, including entries that Parse drops.
                const auto text = ContentFiles::ReadText(file, "the remote catalogue");
                const auto doc = text ? ContentFiles::ParseJson(*text, "the remote catalogue") : std::nullopt;
                auto remote = doc ? RemoteCatalog::Parse(*doc, "the remote catalogue") : std::nullopt;
                if (!remote) {
                    RemoteContentSystem::Fail(op, "the remote catalogue cannot be read");
                    return true;
                }
                std::error_code ec;
                // Reached only after the text has parsed, so a broken remote file never overwrites
                // the cached one. A failed write merely warns, because the new catalogue still
                // takes effect in memory.
                std::filesystem::create_directories(sys.CacheFolder(), ec);
                std::ofstream out(sys.CacheFolder() / "catalog.json", std::ios::binary | std::ios::trunc);
                out << *text;
                if (!out)
                    Log::Warning(
                        "RemoteContent: the updated catalogue could not be kept; it holds for this run");
                // The keys must be collected before the next line moves the catalogue away. That
                // move also ends the life of entry pointers resolved from the old catalogue.
                locators.push_back({id, remote->AllKeys()});
                sys.catalog = std::move(remote);
            }
            RemoteContentSystem::Succeed(op, std::move(locators));
            return true;
        });
}

ContentHandle<std::int64_t> RemoteContent::GetDownloadSizeAsync(std::vector<std::string> keys) {
    return S().Start<std::int64_t>(
        "GetDownloadSize(" + Join(keys) + ")", true, false,
        [keys = std::move(keys)](ContentOperation<std::int64_t>& op) {
            RemoteContentSystem& sys = S();
            if (sys.faults.failDownloadSize) {
                RemoteContentSystem::Fail(op, "the size query failed (injected)");
                return true;
            }
            std::vector<std::string> bundles;
            std::string error;
            // Union lists a bundle once even when several keys need it, so shared bundles are not
            // counted twice in the size.
            if (!sys.catalog->Dependencies(keys, MergeMode::Union, bundles, error)) {
                RemoteContentSystem::Fail(op, error);
                return true;
            }
            std::int64_t total = 0;
            for (const std::string& b : bundles) {
                const std::int64_t missing = sys.MissingBytes(b, error);
                // A negative count is the error signal, with the reason in `error`; it must be
                // caught before the sum, which it would otherwise lower.
                if (missing < 0) {
                    RemoteContentSystem::Fail(op, error);
                    return true;
                }
                total += missing;
            }
            RemoteContentSystem::Succeed(op, total);
            return true;
        });
}

ContentHandle<bool> RemoteContent::DownloadDependenciesAsync(std::vector<std::string> keys, MergeMode mode,
                                                             bool autoRelease) {
    // Held through a shared pointer because the step runs many times and its captures are const;
    // the plan and the byte counts have to survive from one call to the next.
    auto state = std::make_shared<Download>();
    return S().Start<bool>(
        "DownloadDependencies(" + Join(keys) + ")", true, autoRelease,
        [keys = std::move(keys), mode, state](ContentOperation<bool>& op) {
            RemoteContentSystem& sys = S();
            Download& d = *state;
            std::string error;
            // Planning waits for the first step, so it uses the catalogue and the cache as they
            // are when the operation runs.
            if (!d.planned) {
                d.planned = true;
                std::vector<std::string> bundles;
                if (!sys.catalog->Dependencies(keys, mode, bundles, error)) {
                    RemoteContentSystem::Fail(op, error);
                    return true;
                }
                for (const std::string& b : bundles) {
                    const std::int64_t missing = sys.MissingBytes(b, error);
                    if (missing < 0) {
                        RemoteContentSystem::Fail(op, error);
                        return true;
                    }
                    if (missing > 0)
                        d.parts.push_back({sys.RemoteBundle(b), sys.CachedBundle(b), missing, 0});
                    d.total += missing;
                }
            }
            const int frames = std::max(1, sys.settings.downloadFrames);
            // Rounded up so the copy fits in the set number of steps: 10 bytes over 4 frames give
            // slices of 3, 3, 3 and 1. Rounding down to 2 would need a fifth step.
            const std::int64_t slice = (d.total + frames - 1) / frames;
            // Skipped when nothing is missing; the operation then reports full progress and
            // succeeds on its first step.
            if (d.total > 0 && !CopySome(d, std::max<std::int64_t>(slice, 1), error)) {
                DropPartials(d);
                RemoteContentSystem::Fail(op, error);
                return true;
            }
            ++d.frames;
            // The ratio is taken in double, as large byte counts lose precision in a float. With a
            // total of zero it is set to 1 to avoid dividing by zero.
            RemoteContentSystem::SetProgress(
                op, d.total > 0 ? static_cast<float>(static_cast<double>(d.copied) / d.total) : 1.0f,
                {d.total, d.copied});
            // The injected failure strikes once half the bytes are copied, so callers see some
            // progress first: with 10 bytes in slices of 3 it comes at the second step, at 6
            // bytes. With nothing to download it strikes at once.
            if (sys.faults.failDownload && (d.copied * 2 >= d.total)) {
                DropPartials(d);
                RemoteContentSystem::Fail(op, "the download failed (injected)");
                return true;
            }
            if (d.copied < d.total) return false;
            RemoteContentSystem::Succeed(op, true);
            return true;
        });
}

ContentHandle<Asset> RemoteContent::LoadAssetAsync(const std::string& key) {
    return S().Start<Asset>("LoadAsset(" + key + ")", true, false, [key](ContentOperation<Asset>& op) {
        RemoteContentSystem& sys = S();
        if (sys.faults.failLoad) {
            RemoteContentSystem::Fail(op, "the load failed (injected)");
            return true;
        }
        std::string error;
        const RemoteEntry* entry = FirstEntry(key, false, error);
        // FetchNow is called within this same step, so the bundles are dealt with before the
        // loader opens the entry's file. If no entry was found, the short circuit keeps the null
        // pointer from being used.
        if (!entry || !sys.FetchNow(entry->bundles, error)) {
            RemoteContentSystem::Fail(op, error);
            return true;
        }
        Asset asset =
            AssetLoader::Load(AssetKindFromName(entry->kind), entry->file, key, "remote asset '" + key + "'");
        if (!asset) {
            RemoteContentSystem::Fail(op, "the asset of '" + key + "' is missing or broken");
            return true;
        }
        // Has to come before Succeed, which moves the asset out of the local variable. The
        // operation's address goes along with the key and the asset.
        sys.NoteLoaded(&op, key, asset);
        RemoteContentSystem::Succeed(op, std::move(asset));
        return true;
    });
}

ContentHandle<LoadedScene> RemoteContent::LoadSceneAsync(const std::string& key, SceneLoad mode,
                                                         int priority) {
    // The outer pointer gives all calls of the step one slot, and the inner one is the scene load
    // itself. An empty slot marks the first step, so the scene is requested only once.
    auto load = std::make_shared<std::shared_ptr<SceneLoadOperation>>();
    return S().Start<LoadedScene>(
        "LoadScene(" + key + ", priority " + std::to_string(priority) + ")", true, false,
        [key, mode, load](ContentOperation<LoadedScene>& op) {
            RemoteContentSystem& sys = S();
            if (!*load) {
                if (sys.faults.failLoad) {
                    RemoteContentSystem::Fail(op, "the load failed (injected)");
                    return true;
                }
                std::string error;
                const RemoteEntry* entry = FirstEntry(key, true, error);
                if (!entry || !sys.FetchNow(entry->bundles, error)) {
                    RemoteContentSystem::Fail(op, error);
                    return true;
                }
                *load = SceneManager::LoadSceneAsync(entry->scene, mode);
                // The first step only starts the load; later ones poll it, so even a scene that is
                // ready at once completes a step later.
                return false;
            }
            const auto& scene = *load;
            if (!scene->IsDone()) {
                RemoteContentSystem::SetProgress(op, scene->Progress(), {});
                return false;
            }
            if (!scene->Succeeded()) {
                RemoteContentSystem::Fail(op, "the scene '" + scene->SceneName() + "' could not be loaded");
                return true;
            }
            // The result carries the scene load operation as well as the name, so the caller can
            // go on using it after this operation is done.
            RemoteContentSystem::Succeed(op, LoadedScene{scene->SceneName(), scene});
            return true;
        });
}

Asset RemoteContent::GetLoadedAsset(const std::string& key) {
    return S().Loaded(key);
}

void RemoteContent::ReleaseOperation(ContentOperationBase* operation) {
    S().Release(operation);
}

// The cached catalogue goes too, so a later initialisation has to read the remote one, while the
// catalogue already in memory stays in use. A cache folder that does not exist is no error.
void RemoteContent::ClearCache() {
    std::error_code ec;
    std::filesystem::remove_all(S().CacheFolder(), ec);
    if (ec) Log::Warning("RemoteContent: the cache could not be cleared: " + ec.message());
}

}  // namespace engine
