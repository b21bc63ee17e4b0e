#include "engine/JsonFile.h"
#include "engine/Media.h"

namespace engine {
namespace {

const std::string kTickKey = "engine_particle";
// Steps of 1/60 s summed in double land within this of a whole duration.
constexpr double kTimeEpsilon = 1e-6;
// An emission longer than a day is a broken file.
constexpr double kMaxDuration = 86400.0;

struct PositionTypeName {
    const char* name;
    ParticlePositionType type;
};
constexpr PositionTypeName kPositionTypes[] = {{"free", ParticlePositionType::Free},
                                               {"relative", ParticlePositionType::Relative},
                                               {"grouped", ParticlePositionType::Grouped}};

// Reads a particle file into the emitter; false when it is missing or malformed (recorded).
bool readParticleFile(const std::string& file, ParticleSystem& ps) {
    json::Reader reader(file);
    json::Document doc = reader.parseFile();
    if (!doc) {
        return false;
    }
    double duration = -2;
    std::string type = "free";
    if (!cJSON_IsObject(doc.get())) {
        reader.fail("", "expected an object at the top");
    } else if (reader.optNumber(doc.get(), "duration", "", -1, kMaxDuration, duration) &&
               reader.optString(doc.get(), "positionType", "", type)) {
        if (duration != -1 && duration < 0) {
            reader.fail("duration", "needed: seconds, or -1 for ever");
        }
    }
    const PositionTypeName* found = nullptr;
    for (const auto& t : kPositionTypes) {
        if (type == t.name) {
            found = &t;
        }
    }
    if (reader.ok() && !found) {
        reader.fail("positionType", "expected free, relative or grouped");
    }
    if (reader.report()) {
        return false;
    }
    ps.setDuration(static_cast<float>(duration));
    ps.setPositionType(found->type);
    return true;
}

} // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    auto ps = std::make_shared<ParticleSystem>();
    ps->file_ = file;
    if (!readParticleFile(file, *ps)) {
        // Nothing to emit: done at once, so a self-removing one still goes.
        ps->duration_ = 0.0f;
        ps->active_ = false;
    }
    return ps;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithDuration(float seconds) {
    auto ps = std::make_shared<ParticleSystem>();
    ps->duration_ = seconds;
    return ps;
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on entering, so a system removed with cleanup and added again still ticks.
    schedule([this](float dt) { advance(dt); }, 0.0f, kTickKey);
}

void ParticleSystem::resetSystem() {
    elapsed_ = 0.0;
    active_ = true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

void ParticleSystem::advance(float dt) {
    if (active_) {
        elapsed_ += dt;
        if (duration_ >= 0.0f && elapsed_ + kTimeEpsilon >= duration_) {
            active_ = false;
        }
    }
    if (!active_ && autoRemove_ && getParent()) {
        removeFromParent();
    }
}

} // namespace engine
