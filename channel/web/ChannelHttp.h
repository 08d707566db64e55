#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

// The channel layer's HTTP client, one per engine: pumped each frame right after the engine's
// network and before routines resume, with the CA file of the build settings trusted beside the
// system's.
class ChannelHttp final : public engine::EngineSystem {
public:
    // One request in flight; dropping it aborts the request (no callback then runs).
    class PendingRequest {
    public:
        PendingRequest() = default;
        PendingRequest(PendingRequest&&) noexcept = default;
        PendingRequest& operator=(PendingRequest&& other) noexcept;
        PendingRequest(const PendingRequest&) = delete;
        PendingRequest& operator=(const PendingRequest&) = delete;
        ~PendingRequest() { Abort(); }

        bool Done() const { return !state || state->done; }
        // The answer once done (an error response when there was no request).
        const engine::HttpResponse& Response() const;
        // The download share in [0, 1].
        float Progress() const;
        void Abort();

    private:
        friend class ChannelHttp;
        struct State {
            bool done = false;
            engine::HttpResponse response;
            engine::HttpRequestId id = engine::NoHttpRequest;
            std::weak_ptr<engine::HttpClient> client;
        };
        std::shared_ptr<State> state;
    };

    ChannelHttp();
    // Sends through the running engine's client; without an engine the request ends at once with an
    // error.
    static PendingRequest Start(engine::HttpRequest request);
    // The running engine's client (made on first use); none without an engine.
    static engine::HttpClient* Client();

    engine::FramePhase Phase() const override { return engine::FramePhase::AfterNetwork; }
    void Frame(float deltaTime) override;
    void Shutdown() override;

private:
    void ApplySettings();

    std::shared_ptr<engine::HttpClient> client;
    std::string appliedCaFile;
};
