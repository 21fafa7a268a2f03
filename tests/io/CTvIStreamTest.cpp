/*
 * Checks the reading side of the stream classes on a source in memory and the writing side on
 * CTvOStream, whose output is kept in a buffer. MemIStream takes its refill size from the test and
 * counts reads of the source in mFills, so small sizes split words and numbers across refills and
 * the count shows when the buffer was enough. An error once recorded stops further reads until
 * ThrowErr(0) clears it. Strings written with WriteTo are fed back through ReadFrom to join both
 * sides.
 */
#include "io/CTvIStream.h"

#include "IoTestSupport.h"
#include "io/CTvOStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using iotest::MemIStream;
using iotest::Str;

namespace {

// The words and line-end flags GetToken gives for a text, up to the first error, and that error.
struct Words {
    std::vector<std::string> words;
    std::vector<bool> lineEnds;
    int32_t err;
};

Words ReadWords(const std::string& text, uint16_t fill) {
    MemIStream s(text, fill);
    Words w;
    CUtilStr word;
    // The error is tested before each call, so the word during which the end was met is kept too:
    // "P5\n" gives "P5" and then "". The limit of 100 stops a reader that never reports the end.
    for (int i = 0; i < 100 && s.NoErr(); ++i) {
        bool lineEnd = s.GetToken(&word);
        w.words.push_back(Str(word));
        w.lineEnds.push_back(lineEnd);
    }
    w.err = s.GetErr();
    return w;
}

TEST(CTvIStreamTest, TokensAtEveryBufferSize) {
    // A flag is true when a line end closed the word and was consumed with it. Line ends before a
    // word are skipped without setting it, and form feed, vertical tab and 0xff count as parts of
    // a word.
    struct Case {
        std::string text;
        std::vector<std::string> words;
        std::vector<bool> lineEnds;
    } cases[] = {
        {"", {""}, {false}},
        {"P5\n", {"P5", ""}, {true, false}},
        {"  P5 640\t480\r255", {"P5", "640", "480", "255"}, {false, false, true, false}},
        {"\r\n\t a\x0c\x0b#\xff", {"a\x0c\x0b#\xff"}, {false}},
        {"#\n5 ", {"#", "5", ""}, {true, false, false}},
    };
    for (const Case& c : cases) {
        for (uint16_t fill : {1, 2, 3, 5500}) {
            Words w = ReadWords(c.text, fill);
            EXPECT_EQ(w.words, c.words) << c.text << " fill " << fill;
            EXPECT_EQ(w.lineEnds, c.lineEnds) << c.text << " fill " << fill;
            EXPECT_EQ(w.err, kErrEndOfStream) << "only the end stops the words";
        }
    }
}

TEST(CTvIStreamTest, SkipLineTakesOneLineEndOfAnyKind) {
    // CR LF and LF CR count as one line end, but a repeated CR or LF is two, so the second is left
    // as the next byte.
    struct Case {
        std::string text;
        char next; // the byte after SkipLine
    } cases[] = {
        {"# comment\r\n640", '6'}, {"# x\n\rA", 'A'}, {"# \rB", 'B'},
        {"#\t\nC", 'C'},           {"# \r\rD", '\r'}, {"# \n\nE", '\n'},
    };
    for (const Case& c : cases) {
        // A refill of 4 splits "# x\n\rA" between \n and \r, so SkipLine has to look into the next
        // refill for the second half of the pair.
        MemIStream s(c.text, 4);
        CUtilStr word;
        EXPECT_FALSE(s.GetToken(&word)) << c.text;
        EXPECT_EQ(Str(word), "#");
        s.SkipLine();
        EXPECT_EQ(s.GetByte(), static_cast<uint8_t>(c.next)) << c.text;
        EXPECT_TRUE(s.NoErr());
    }
    // With the line end taken by the word itself, the next word follows directly.
    MemIStream s("#\n5", 4);
    CUtilStr word;
    // After a true result SkipLine must not be called, since it would drop the line holding the 5.
    EXPECT_TRUE(s.GetToken(&word));
    EXPECT_FALSE(s.GetToken(&word));
    EXPECT_EQ(Str(word), "5");
}

TEST(CTvIStreamTest, GetLongIsLittleEndianAndBytesAreUnsigned) {
    MemIStream s(std::string("\x01\x02\x03\x04\xff\xfe\xfd\x80", 8), 3);
    EXPECT_EQ(s.GetLong(), 0x04030201u);
    EXPECT_EQ(s.PeekByte(), 0xffu);
    EXPECT_EQ(s.GetLong(), 0x80fdfeffu);
    EXPECT_TRUE(s.NoErr());
    EXPECT_EQ(s.Pos(), 8);
}

TEST(CTvIStreamTest, AfterAnErrorBytesAreZeroAndNothingIsRead) {
    MemIStream s("abc", 10);
    EXPECT_EQ(s.GetByte(), 'a');
    s.ThrowErr(kErrCorrupt);
    EXPECT_EQ(s.GetByte(), 0);
    EXPECT_EQ(s.PeekByte(), 0);
    EXPECT_EQ(s.Pos(), 1) << "a refused byte is not consumed";
    s.ThrowErr(0);
    EXPECT_EQ(s.GetByte(), 'b');
    EXPECT_EQ(s.mFills, 1);

    MemIStream end("", 10);
    EXPECT_EQ(end.GetByte(), 0);
    EXPECT_EQ(end.GetErr(), kErrEndOfStream);
    const int fills = end.mFills;
    end.GetByte();
    end.PeekByte();
    EXPECT_EQ(end.mFills, fills) << "once an error is recorded, refills stop";
}

TEST(CTvIStreamTest, BuffersSmallReadsAndReadsLargeBlocksDirectly) {
    std::string data;
    for (int i = 0; i < 1000; ++i) {
        data += static_cast<char>(i * 7);
    }
    MemIStream s(data, 100);
    EXPECT_EQ(s.GetByte(), static_cast<uint8_t>(data[0]));
    EXPECT_EQ(s.mFills, 1);
    char small[50];
    EXPECT_EQ(s.GetBytes(small, 50), 50u);
    EXPECT_EQ(std::string(small, 50), data.substr(1, 50));
    EXPECT_EQ(s.mFills, 1) << "a wholly buffered block costs no read";
    CUtilStr big;
    EXPECT_EQ(s.GetBlock(&big, 500), 500u);
    EXPECT_EQ(Str(big), data.substr(51, 500)) << "partly buffered: the whole block read direct";
    EXPECT_EQ(s.mFills, 2);
    EXPECT_EQ(s.GetByte(), static_cast<uint8_t>(data[551])) << "the buffer was not replaced";
    EXPECT_EQ(s.mFills, 3);

    // Near the end: fewer bytes than asked is no error, none is.
    s.Skip(1000 - 552 - 40);
    EXPECT_EQ(s.GetBlock(&big, 100), 40u);
    EXPECT_EQ(big.Length(), 100u);
    EXPECT_EQ(Str(big).substr(0, 40), data.substr(960));
    EXPECT_TRUE(s.NoErr());
    EXPECT_EQ(s.GetBlock(&big, 100), 0u);
    EXPECT_EQ(s.GetErr(), kErrEndOfStream);
}

TEST(CTvIStreamTest, EmptyBlockReadsNothing) {
    MemIStream s("abc", 2);
    s.Skip(2); // outside the (empty) buffer
    char c;
    // For a non-empty request zero bytes would mean the end, so an empty one must return before
    // any refill and record no error.
    EXPECT_EQ(s.GetBytes(&c, 0), 0u);
    EXPECT_TRUE(s.NoErr());
    EXPECT_EQ(s.mFills, 0);
}

TEST(CTvIStreamTest, SkipBackIntoTheBufferAndBeforeIt) {
    MemIStream s("0123456789", 4);
    // The first refill starts at 5 and holds 5 to 8, so going back to 5 is free and going back to
    // 2 is not.
    s.Skip(5);
    EXPECT_EQ(s.GetByte(), '5');
    EXPECT_EQ(s.GetByte(), '6');
    EXPECT_EQ(s.mFills, 1);
    s.Skip(-2);
    EXPECT_EQ(s.GetByte(), '5') << "inside the buffer: no refill";
    EXPECT_EQ(s.mFills, 1);
    s.Skip(-4);
    EXPECT_EQ(s.GetByte(), '2') << "before the buffer: refilled at the new position";
    EXPECT_EQ(s.mFills, 2);
    s.Skip(-1000);
    EXPECT_EQ(s.GetByte(), 0);
    EXPECT_EQ(s.GetErr(), kErrEndOfStream) << "a position before the source is an empty refill";
}

TEST(CTvIStreamTest, StringTransferRoundTrips) {
    CTvOStream out;
    CUtilStr a("hello");
    CUtilStr empty;
    CUtilStr bin;
    bin.Append("\0\xff\r\n", 4);
    a.WriteTo(&out);
    empty.WriteTo(&out);
    bin.WriteTo(&out);
    const CUtilStr* bytes = out.GetOutBuf();
    EXPECT_EQ(Str(*bytes).substr(0, 9), std::string("\x05\0\0\0hello", 9));

    MemIStream in(Str(*bytes), 3);
    CUtilStr r("old");
    r.ReadFrom(&in);
    EXPECT_EQ(Str(r), "hello");
    r.ReadFrom(&in);
    EXPECT_EQ(Str(r), "");
    r.ReadFrom(&in);
    EXPECT_EQ(Str(r), Str(bin));
    EXPECT_TRUE(in.NoErr());
    r.ReadFrom(&in);
    EXPECT_EQ(in.GetErr(), kErrEndOfStream);
    EXPECT_EQ(Str(r), Str(bin)) << "a length that could not be read changes nothing";
}

TEST(CTvIStreamTest, ReadFromRefusesLengthsAboveFiveMillion) {
    std::string data(5000000, 'z');
    MemIStream s(data, 5500);
    CUtilStr r("keep");
    // The length is passed in, so no prefix is read, and the refusal comes before any byte is
    // consumed: the second call still gets the data from its start.
    r.ReadFrom(&s, 5000001);
    EXPECT_EQ(s.GetErr(), kErrCorrupt);
    EXPECT_EQ(Str(r), "keep");
    EXPECT_EQ(iotest::ErrStr(s), "This file appears to be corrupt. (-555)");
    s.ThrowErr(0);
    r.ReadFrom(&s, 5000000);
    EXPECT_TRUE(s.NoErr());
    EXPECT_EQ(r.Length(), 5000000u);
    EXPECT_EQ(Str(r), data);
}

TEST(CTvIStreamTest, ShortStringIsAnErrorWithZerosForTheMissingBytes) {
    MemIStream s(std::string("\x08\0\0\0abc", 7), 2);
    CUtilStr r;
    // The prefix promises 8 bytes but 3 follow. Unlike GetBlock, where a short result is no error,
    // this records the end.
    r.ReadFrom(&s);
    EXPECT_EQ(r.Length(), 8u);
    EXPECT_EQ(Str(r), std::string("abc\0\0\0\0\0", 8));
    EXPECT_EQ(s.GetErr(), kErrEndOfStream);
}

TEST(CTvIStreamTest, OutputStreamPutsLittleEndianAndZeroGaps) {
    CTvOStream out;
    out.PutLong(0x04030201u);
    out.PutByte(0xff);
    out.PutGap(0);
    out.PutGap(-3);
    out.PutBlock("xy", -1);
    out.PutGap(2);
    // A null pointer with length 1 puts one zero byte, the eighth after 4 + 1 + 2.
    out.PutBlock(nullptr, 1);
    EXPECT_EQ(Str(*out.GetOutBuf()), std::string("\x01\x02\x03\x04\xff\0\0\0", 8));
    out.ThrowErr(kErrWriteFailed);
    out.Reset();
    EXPECT_TRUE(out.NoErr());
    EXPECT_EQ(out.GetOutBuf()->Length(), 0u);
}

} // namespace
