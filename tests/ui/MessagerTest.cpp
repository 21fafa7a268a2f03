#include "ui/Messager.h"

#include "RunOnce.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class Recorder : public Messager {
public:
    explicit Recorder(std::vector<int>* log, int name) : mLog(log), mName(name) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Some tests hold an Actor through a Recorder pointer.
    virtual ~Recorder() = default;
    bool HandleMessage(int32_t code, void*) override {
        mLog->push_back(mName * 1000 + code);
        return true;
    }
    std::vector<int>* mLog;
    int mName;
};

TEST(MessagerTest, SendReachesEveryAcceptingListenerInOrder) {
    std::vector<int> log;
    Recorder source(&log, 0);
    Recorder a(&log, 1);
    Recorder b(&log, 2);
    Recorder c(&log, 3);
    Messager::Link(&source, &a);
    Messager::Link(&source, &b);
    Messager::Link(&source, &c);
    Messager::Link(&source, &a); // already linked: no second entry
    EXPECT_EQ(source.mListeners.Count(), 3);

    source.Send(0, nullptr);
    EXPECT_TRUE(log.empty());
    b.StopAccepting();
    source.Send(7, nullptr);
    EXPECT_EQ(log, (std::vector<int>{1007, 3007}));
    log.clear();
    source.mSending = false;
    source.Send(7, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST(MessagerTest, DestroyingOneSideOfALinkRemovesItFromTheOther) {
    std::vector<int> log;
    Recorder source(&log, 0);
    Recorder kept(&log, 1);
    const int32_t registered = MessagerRegistry().Count();
    {
        Recorder gone(&log, 2);
        EXPECT_EQ(MessagerRegistry().Count(), registered + 1);
        Messager::Link(&source, &gone);
        Messager::Link(&source, &kept);
        Messager::Link(&kept, &gone);
        EXPECT_EQ(kept.mListeners.Count(), 2);
    }
    EXPECT_EQ(MessagerRegistry().Count(), registered);
    EXPECT_EQ(source.mListeners.Count(), 1);
    EXPECT_EQ(source.mListeners.Fetch(1), &kept);
    EXPECT_EQ(kept.mListeners.Count(), 1);
    source.Send(5, nullptr);
    EXPECT_EQ(log, std::vector<int>{1005});
}

// Records what it is told and then does what it was given to do, once.
class Actor : public Recorder {
public:
    using Recorder::Recorder;
    bool HandleMessage(int32_t code, void* data) override {
        Recorder::HandleMessage(code, data);
        RunOnce(act);
        return true;
    }
    std::function<void()> act;
};

// A listener destroys the sender while it is told: nobody after it is told, nothing touches the
// sender's list any more (a use after free under ASan before Send watched its sender), and the
// listeners that stay keep no link to it.
TEST(MessagerTest, SendStopsWhenAListenerDestroysTheSender) {
    std::vector<int> log;
    auto source = std::make_unique<Recorder>(&log, 0);
    Recorder before(&log, 1);
    Actor killer(&log, 2);
    Recorder after(&log, 3);
    Messager::Link(source.get(), &before);
    Messager::Link(source.get(), &killer);
    Messager::Link(source.get(), &after);
    killer.act = [&] { source.reset(); };
    source->Send(9, nullptr);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(log, (std::vector<int>{1009, 2009}));
    EXPECT_EQ(before.mListeners.Count(), 0);
    EXPECT_EQ(after.mListeners.Count(), 0);

    // A watch outlives a sender destroyed by a nested send as well.
    log.clear();
    auto outer = std::make_unique<Recorder>(&log, 4);
    Actor relay(&log, 5);
    Messager::Link(outer.get(), &relay);
    relay.act = [&] { outer.reset(); };
    Messager::Watch watch(outer.get());
    outer->Send(1, nullptr);
    EXPECT_FALSE(watch.Alive());
}

// Listeners that destroy themselves or another listener while they are told: every listener
// still linked is told once, in list order as far as the list keeps it.
TEST(MessagerTest, SendTellsEveryListenerThatStaysWhenListenersGo) {
    struct Case {
        const char* what;
        int destroyed; // the listener (1..4) that the second listener destroys
        std::vector<int> told;
    } cases[] = {
        {"itself", 2, {1001, 2001, 4001, 3001}},
        {"a later one", 3, {1001, 2001, 4001}},
        {"an earlier one", 1, {1001, 2001, 4001, 3001}},
        {"the last one", 4, {1001, 2001, 3001}},
    };
    for (const Case& c : cases) {
        std::vector<int> log;
        Recorder source(&log, 0);
        std::unique_ptr<Recorder> listeners[4];
        for (int i = 0; i < 4; ++i) {
            listeners[i] = i == 1 ? std::make_unique<Actor>(&log, i + 1)
                                  : std::make_unique<Recorder>(&log, i + 1);
            Messager::Link(&source, listeners[i].get());
        }
        static_cast<Actor*>(listeners[1].get())->act = [&] { listeners[c.destroyed - 1].reset(); };
        source.Send(1, nullptr);
        EXPECT_EQ(log, c.told) << c.what;
        EXPECT_EQ(source.mListeners.Count(), 3) << c.what;
    }
}

TEST(MessagerTest, DefaultHandlesNothing) {
    Messager plain;
    EXPECT_FALSE(plain.HandleMessage(5, nullptr));
    EXPECT_TRUE(plain.IsAccepting());
}

} // namespace
