// SPDX-License-Identifier: MIT
// A component that writes each lifecycle call it receives into a shared journal, so tests can
// check the order in which the scene makes them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

// Records lifecycle calls as text: each override in the probe passes its name to Note, which
// appends "tag.name" to the journal it points to. Several probes can share one journal, and the
// order of its lines is then the order of the calls. The probe doesn't own the journal, so the
// journal must outlive it.
struct Journal {
    std::vector<std::string> lines;
    std::string Joined() const {
        std::string s;
        // The space goes before every line but the first, so "a.Awake" and "b.Awake" give "a.Awake
        // b.Awake" and an empty journal gives "".
        for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

class Probe : public engine::ComponentBase<Probe> {
public:
    Journal* journal = nullptr;
    std::string tag = "p";
    int count = 0;
    float speed = 1.5f;
    static inline bool classFlag = true;

    static void Describe(engine::ComponentType<Probe>& t) {
        t.Field("tag", &Probe::tag);
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.ClassField("classFlag", &Probe::classFlag);
    }
    void Note(const char* what) {
        if (journal) journal->lines.push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("Fixed"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

inline void RegisterProbe() { engine::ComponentRegistry::Global().Add<Probe>("Probe"); }
