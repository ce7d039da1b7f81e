// test_support.hpp: a behaviour that writes its lifecycle steps to a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace engine::testing {

struct Journal {
    std::vector<std::string> events;
    void add(std::string event) { events.push_back(std::move(event)); }
    void clear() { events.clear(); }
};

// Writes "<tag>.awake", "<tag>.start" and "<tag>.update" to the journal.
class Recorder : public Behaviour {
public:
    Recorder(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
    void awake() override { journal_->add(tag_ + ".awake"); }
    void start() override { journal_->add(tag_ + ".start"); }
    void update() override { journal_->add(tag_ + ".update"); }

private:
    Journal* journal_;
    std::string tag_;
};

using Events = std::vector<std::string>;

}  // namespace engine::testing
