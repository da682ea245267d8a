// SPDX-License-Identifier: MIT
// Delayed calls by name: once, repeating, cancelled, zero delay while paused, unknown names.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Operations are looked up by these exact strings, so the tests schedule and cancel through the
// same constants that Awake registers.
constexpr OperationName kPing{"Ping"};
constexpr OperationName kChain{"Chain"};
constexpr OperationName kPauseThenResume{"pauseThenResume"};
constexpr OperationName kResume{"ResumeInvoke"};

class Caller : public ComponentBase<Caller> {
public:
    // Points at the fixture's list and must be set before an operation runs, since the lambdas use
    // it without a null check. They read it when called, not when registered.
    std::vector<std::string>* calls = nullptr;
    void Awake() override {
        RegisterOperation(
            kPing, [this] { calls->push_back("Ping@" + std::to_string(Time::frameCount())); });
        RegisterOperation(kChain, [this] {
            calls->push_back("Chain");
            Invoke(kPing, 0);  // scheduled from inside a call: still this frame
        });
        // Stops game time and then asks for the resume with zero delay. Only a zero-delay call
        // that ignores the time scale can start time again here.
        RegisterOperation(kPauseThenResume, [this] {
            Time::setTimeScale(0);
            Invoke(kResume, 0);
        });
        RegisterOperation(kResume, [this] {
            calls->push_back("Resume");
            Time::setTimeScale(1);
        });
    }
};

class DelayedCalls : public testing::Test {
protected:
    DelayedCalls() : engine_(Engine::Config{}) {
        auto scene = std::make_unique<Scene>("t");
        // A plain pointer into the scene; moving the unique_ptr into the engine leaves the
        // component where it is, so it stays valid until the object is destroyed.
        c_ = scene->CreateObject("O")->AddComponent<Caller>();
        c_->calls = &calls_;
        engine_.SetScene(std::move(scene));
        engine_.Frame();  // frame 1: time 1/60
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame();
    }
    Engine engine_;
    Caller* c_;
    std::vector<std::string> calls_;
};

TEST_F(DelayedCalls, OnceAfterDelayCountsGameTime) {
    c_->Invoke(kPing, 0.5f);  // due at 1/60 + 0.5 s: frame 31
    EXPECT_TRUE(c_->IsInvoking(kPing));
    // The constructor already ran frame 1, so these end at frame 30, one short of the due frame.
    Frames(29);
    EXPECT_TRUE(calls_.empty());
    Frames(1);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0], "Ping@31");
    EXPECT_FALSE(c_->IsInvoking(kPing));
}

TEST_F(DelayedCalls, RepeatingThenCancelledByName) {
    c_->InvokeRepeating(kPing, 0.1f, 0.25f);
    // The fifth call would be due at 1.1 s, just outside this second.
    Frames(60);  // one second: calls at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(calls_.size(), 4u);
    c_->CancelInvoke(kPing);
    EXPECT_FALSE(c_->IsInvoking(kPing));
    // Long enough for four more calls, at 1.1, 1.35, 1.6 and 1.85 s, had the repeat survived.
    Frames(60);
    EXPECT_EQ(calls_.size(), 4u);
}

TEST_F(DelayedCalls, CancelStopsThePendingFirstCall) {
    c_->InvokeRepeating(kPing, 0.5f, 0.5f);
    c_->Invoke(kPing, 0.2f);
    // One cancel by name drops both the repeating and the single call; the two seconds that follow
    // would have reached either.
    c_->CancelInvoke(kPing);
    Frames(120);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(DelayedCalls, ZeroDelayRunsThisFrameAfterTheCallerAlsoWhilePaused) {
    c_->Invoke(kChain, 0);
    engine_.Frame();
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0], "Chain");
    EXPECT_EQ(calls_[1], "Ping@2") << "the chained zero-delay call ran in the same frame";

    calls_.clear();
    c_->Invoke(kPauseThenResume, 0);
    engine_.Frame();
    ASSERT_EQ(calls_.size(), 1u) << "the resume ran although game time stood still";
    // Back at 1 only because the resume ran; the operation before it had set 0.
    EXPECT_EQ(Time::timeScale(), 1.f);

    // While paused, a delayed (non-zero) call waits.
    calls_.clear();
    Time::setTimeScale(0);
    c_->Invoke(kPing, 0.1f);
    Frames(30);
    EXPECT_TRUE(calls_.empty());
    Time::setTimeScale(1);
    // 0.1 s is six frames of 1/60 s, and the seventh leaves room for rounding. The 30 paused
    // frames count for nothing.
    Frames(7);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(DelayedCalls, UnknownNameIsLoggedAndIgnored) {
    LogCapture log;
    c_->Invoke(OperationName("ping"), 0);  // names are matched exactly, case included
    c_->InvokeRepeating(OperationName("Nope"), 0, 1);
    engine_.Frame();
    EXPECT_TRUE(calls_.empty());
    // One error for each unknown name, from Invoke and InvokeRepeating alike.
    EXPECT_EQ(log.Count("KS Error: Invoke: "), 2);
    EXPECT_EQ(log.Count("'ping'"), 1);
}

TEST_F(DelayedCalls, DestroyedTargetGetsNoCalls) {
    c_->InvokeRepeating(kPing, 0, 0.1f);
    // From here the test leaves c_ alone and looks only at calls_, which the fixture owns and
    // which outlives the component.
    engine_.scene()->Destroy(&c_->gameObject());
    Frames(30);
    EXPECT_LE(calls_.size(), 1u);  // at most the call of the frame it was destroyed in
}

}  // namespace
