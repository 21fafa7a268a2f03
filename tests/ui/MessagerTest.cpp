#include "ui/Messager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Recorder : public Messager {
public:
    explicit Recorder(std::vector<int>* log, int name) : mLog(log), mName(name) {}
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

TEST(MessagerTest, DefaultHandlesNothing) {
    Messager plain;
    EXPECT_FALSE(plain.HandleMessage(5, nullptr));
    EXPECT_TRUE(plain.IsAccepting());
}

} // namespace
