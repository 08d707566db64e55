/*
 * Sends HTTP requests through one client owned by an engine system and hands each caller a
 * PendingRequest to poll or abort. Frame pumps the client, whose callback fills the state that the
 * PendingRequest shares. Without a running engine, Start returns a request that is already done
 * and failed.
 */
#include "channel/web/ChannelHttp.h"

#include "channel/sdk/AppConfig.h"
#include "engine/core/Log.h"

namespace {

engine::HttpResponse Failure(engine::HttpRequestId id, std::string why) {
    engine::HttpResponse r;
    r.id = id;
    r.error = engine::HttpError::InvalidRequest;
    r.errorMessage = std::move(why);
    return r;
}

}  // namespace

ChannelHttp::PendingRequest& ChannelHttp::PendingRequest::operator=(PendingRequest&& other) noexcept {
    if (this != &other) {
        // Stops the request held so far, which would otherwise run on with nobody to read it. The
        // self-check above keeps an object from aborting its own request.
        Abort();
        state = std::move(other.state);
    }
    return *this;
}

const engine::HttpResponse& ChannelHttp::PendingRequest::Response() const {
    // Static, because the method returns a reference that has to outlive the call.
    static const engine::HttpResponse none = Failure(engine::NoHttpRequest, "no request");
    return state ? state->response : none;
}

float ChannelHttp::PendingRequest::Progress() const {
    if (!state) return 1;
    if (state->done) return 1;
    // The client is held weakly; once it is gone, or has no progress for this id, the answer is 0.
    if (auto c = state->client.lock())
        if (auto p = c->Progress(state->id)) return p->fraction;
    return 0;
}

void ChannelHttp::PendingRequest::Abort() {
    if (!state || state->done) return;
    if (auto c = state->client.lock()) c->Abort(state->id);
    // Set after the client's Abort, so "aborted" is the final response whatever happened during
    // that call.
    state->done = true;
    state->response = Failure(state->id, "aborted");
}

ChannelHttp::ChannelHttp() : client(std::make_shared<engine::HttpClient>()) {}

engine::HttpClient* ChannelHttp::Client() {
    if (!engine::Engine::Exists()) return nullptr;
    ChannelHttp& system = engine::Engine::Instance().GetOrAddSystem<ChannelHttp>();
    system.ApplySettings();
    return system.client.get();
}

ChannelHttp::PendingRequest ChannelHttp::Start(engine::HttpRequest request) {
    PendingRequest pending;
    pending.state = std::make_shared<PendingRequest::State>();
    if (!engine::Engine::Exists()) {
        pending.state->done = true;
        pending.state->response = Failure(engine::NoHttpRequest, "no running engine");
        return pending;
    }
    ChannelHttp& system = engine::Engine::Instance().GetOrAddSystem<ChannelHttp>();
    system.ApplySettings();
    pending.state->client = system.client;
    // The callback holds the state weakly, so a dropped PendingRequest is not kept alive by its
    // request and a late answer is discarded.
    std::weak_ptr<PendingRequest::State> weak = pending.state;
    pending.state->id = system.client->Send(std::move(request), [weak](engine::HttpResponse response) {
        if (auto s = weak.lock()) {
            s->done = true;
            s->response = std::move(response);
        }
    });
    return pending;
}

void ChannelHttp::ApplySettings() {
    const std::string caFile = AppConfig::NET().EXTRA_CA_FILE;
    if (caFile == appliedCaFile) return;
    // Remembered before Configure runs, so a file that cannot be used is reported once and not
    // again on each request.
    appliedCaFile = caFile;
    // Starts from the current settings, so the other values survive the change of CA file.
    engine::HttpClientSettings settings = client->Settings();
    settings.extraCaFile = caFile;
    if (!client->Configure(settings)) engine::Log::Error("[ChannelHttp] 额外的 CA 文件不可用：" + caFile);
}

void ChannelHttp::Frame(float) {
    client->Pump();
}

void ChannelHttp::Shutdown() {
    client->AbortAll();
}
