// ZELExtenderQuery, the dispatcher's function numbers, lastError and the module's life.
#include "module_support.h"

namespace grox::test {
namespace {

// The name is cut to count-1 characters plus a terminator: a count of 5 leaves "VIRU" and a count
// of 1 leaves only the terminator. Request 65537 (0x10001) answers as request 1, so only its low
// 16 bits choose the query. The return is 44002 however much is written.
TEST(Query, DisplayNameIsCutToTheHostsBuffer) {
    struct Case { int32_t request; int32_t count; const char* written; };
    for (Case c : {Case{1, 256, "VIRUZIZ Extender"}, Case{1, 5, "VIRU"}, Case{1, 1, ""},
                   Case{65537, 256, "VIRUZIZ Extender"}}) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ZELExtenderQuery(c.request, buffer, c.count), 44002);
        EXPECT_STREQ(buffer, c.written) << c.request << "/" << c.count;
    }
}

// A null buffer, a zero count or a negative count writes nothing, yet the query still returns
// 44002; the buffer keeps "abc".
TEST(Query, DisplayNameWithoutRoomWritesNothing) {
    char buffer[4] = "abc";
    EXPECT_EQ(ZELExtenderQuery(1, nullptr, 5), 44002);
    EXPECT_EQ(ZELExtenderQuery(1, buffer, 0), 44002);
    EXPECT_EQ(ZELExtenderQuery(1, buffer, -3), 44002);
    EXPECT_STREQ(buffer, "abc");
}

// Request 2 reads the first `count` offered versions and answers 4 only if 4 is among them,
// otherwise -1. A null list or a count of zero or less also gives -1. As with request 1, the bits
// above the low 16 are ignored.
TEST(Query, InterfaceVersionIsFourIfOffered) {
    int32_t offered345[] = {3, 4, 5};
    int32_t offered12[] = {1, 2};
    EXPECT_EQ(ZELExtenderQuery(2, offered345, 3), 4);
    EXPECT_EQ(ZELExtenderQuery(2, offered345, 1), -1);  // only the 3 is read
    EXPECT_EQ(ZELExtenderQuery(2, offered12, 2), -1);
    EXPECT_EQ(ZELExtenderQuery(2, offered345, 0), -1);
    EXPECT_EQ(ZELExtenderQuery(2, offered345, -1), -1);
    EXPECT_EQ(ZELExtenderQuery(2, nullptr, 3), -1);
    EXPECT_EQ(ZELExtenderQuery(2 + 0x30000, offered345, 3), 4);
}

// Any request other than 1 or 2 answers 0, including 0x10000, whose low 16 bits are zero.
TEST(Query, OtherRequestsAnswerZero) {
    for (int32_t request : {0, 3, -1, 0x10000}) EXPECT_EQ(ZELExtenderQuery(request, nullptr, 0), 0);
}

using Dispatch = InitialisedModule;

// An integer function calls back once with status 0 and sets valueType and integerValue, while the
// result's text pointer stays null.
TEST_F(Dispatch, IntegerResultsLeaveTheTextAlone) {
    Outcome info = Call(kExtenderInfo, {IntegerArgument(-99)});
    EXPECT_EQ(info.returned, 77);
    EXPECT_EQ(info.callbacks, 1);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.hostTag, 5);
    EXPECT_EQ(info.result.valueType, ZEL_VALUE_INTEGER);
    EXPECT_EQ(info.result.integerValue, 44002);
    EXPECT_EQ(info.result.text, nullptr);
}

// A text function sets valueType and text, and integerValue keeps the value it held before the
// call.
TEST_F(Dispatch, TextResultsLeaveTheIntegerAlone) {
    Outcome sum = Call(kAdd, {TextArgument("1.5"), TextArgument("2.25")});
    EXPECT_EQ(sum.status, 0);
    EXPECT_EQ(sum.callbacks, 1);
    EXPECT_EQ(sum.result.valueType, ZEL_VALUE_STRING);
    EXPECT_EQ(sum.text, "3.75");
    EXPECT_EQ(sum.result.integerValue, -12345);
}

// 65538 is 0x10002, so it dispatches as 2 and sums; 0x7FFF0001 dispatches as 1 and answers 44002
// as the info call does.
TEST_F(Dispatch, OnlyTheLow16BitsOfTheNumberCount) {
    EXPECT_EQ(Call(65538, {TextArgument("1"), TextArgument("2")}).text, "3");
    EXPECT_EQ(Call(0x7FFF0001, {IntegerArgument(0)}).result.integerValue, 44002);
}

// 0xFFFF0009 has the same low bits as 9. Every unknown number still calls back once, with status
// -1 and an empty string result.
TEST_F(Dispatch, UnknownNumbersGetAnEmptyErrorText) {
    for (int32_t number : {9, -4, 100, -32768, static_cast<int32_t>(0xFFFF0009u)}) {
        Outcome outcome = Call(number);
        EXPECT_EQ(outcome.returned, 77);
        EXPECT_EQ(outcome.callbacks, 1);
        EXPECT_EQ(outcome.status, -1) << number;
        EXPECT_EQ(outcome.result.valueType, ZEL_VALUE_STRING);
        EXPECT_EQ(outcome.text, "");
        EXPECT_EQ(outcome.result.integerValue, -12345);
    }
}

// The result is filled with 0xAB bytes and compared byte for byte afterwards. Enumerate gets a
// FunctionEntry to fill, and the other two actions get a text buffer.
TEST_F(Dispatch, ActionsNeverCallBackNorTouchTheResult) {
    for (int32_t number : {ZEL_INITIALISE, ZEL_ENUMERATE, ZEL_TERMINATE}) {
        Outcome outcome;
        ValueRecord result{};
        std::memset(&result, 0xAB, sizeof result);
        ValueRecord before = result;
        FunctionEntry entry{};
        char buffer[32] = "";
        void* args = number == ZEL_ENUMERATE ? static_cast<void*>(&entry) : buffer;
        ZELExtender2(0, 0, 0, number, RecordingCallback, reinterpret_cast<intptr_t>(&outcome), 0,
                     args, 0, &result);
        EXPECT_EQ(outcome.callbacks, 0) << number;
        EXPECT_EQ(std::memcmp(&before, &result, sizeof result), 0) << number;
    }
}

// Division by zero sets last error to 234, and reading it twice gives 234 both times, so reading
// does not clear it. Any later nonzero number clears it, whether an action, an unknown number, an
// integer call or a successful sum.
TEST_F(Dispatch, LastErrorHoldsUntilANonzeroNumber) {
    Outcome division = Call(kDivide, {TextArgument("1"), TextArgument("0")});
    EXPECT_EQ(division.status, -1);
    EXPECT_EQ(division.text, kIllegalOperation);
    EXPECT_EQ(IntegerCall(kGetLastError, {}), 234);
    EXPECT_EQ(IntegerCall(kGetLastError, {}), 234);

    struct Reset { const char* what; void (*call)(); };
    for (Reset reset : {Reset{"enumerate", [] { ZELExtender2(0, 0, 0, -2, RecordingCallback, 0, 0, nullptr, 0, nullptr); }},
                        Reset{"unknown number", [] { Call(42); }},
                        Reset{"info", [] { Call(kExtenderInfo, {IntegerArgument(0)}); }},
                        Reset{"sum", [] { Call(kAdd, {TextArgument("1"), TextArgument("1")}); }}}) {
        Call(kDivide, {TextArgument("1"), TextArgument("0")});
        reset.call();
        EXPECT_EQ(IntegerCall(kGetLastError, {}), 0) << reset.what;
    }
}

// A null text argument counts as empty, so null plus "1" gives "1".
TEST_F(Dispatch, NullTextsReadAsEmpty) {
    EXPECT_EQ(Call(kAdd, {TextArgument(nullptr), TextArgument("1")}).text, "1");
}

// A second initialisation allocates no second block: BlocksHeld stays 1, and one terminate frees
// it.
TEST_F(Dispatch, RepeatedInitialisationKeepsTheWorkArea) {
    EXPECT_EQ(Initialise(), 9);
    EXPECT_EQ(Initialise(), 9);
    EXPECT_EQ(fake::BlocksHeld(), 1);
    EXPECT_EQ(Arithmetic(kMultiply, "12", "34"), "408");
    EXPECT_EQ(Terminate(), 1);
    EXPECT_EQ(fake::BlocksHeld(), 0);
}

using Lifecycle = FreshModule;

// Without a work area, arithmetic answers "ERROR: " plus the illegal-operation text but leaves
// last error at 0, unlike the division by zero above. Terminate returns 1 even when there is
// nothing to free, and again when repeated.
TEST_F(Lifecycle, ArithmeticNeedsAWorkArea) {
    EXPECT_EQ(Terminate(), 1);  // before any initialisation
    for (int32_t number : {kAdd, kSubtract, kMultiply, kDivide}) {
        EXPECT_EQ(Arithmetic(number, "1", "0"), std::string("ERROR: ") + kIllegalOperation);
        EXPECT_EQ(IntegerCall(kGetLastError, {}), 0);
    }
    ASSERT_EQ(Initialise(), 9);
    EXPECT_EQ(Arithmetic(kAdd, "1", "2"), "3");
    EXPECT_EQ(Terminate(), 1);
    EXPECT_EQ(Terminate(), 1);
    EXPECT_EQ(Arithmetic(kAdd, "1", "2"), std::string("ERROR: ") + kIllegalOperation);
}

// Settings made before initialisation, here 2 decimals and grouping on, survive it: 1234 plus 0
// prints as "1,234.00".
TEST_F(Lifecycle, NonArithmeticFunctionsNeedNoWorkArea) {
    EXPECT_EQ(IntegerCall(kExtenderInfo, {IntegerArgument(1)}), 44002);
    EXPECT_EQ(IntegerCall(kDecimal, {IntegerArgument(2)}), 1);
    EXPECT_EQ(IntegerCall(kThousands, {IntegerArgument(1)}), 1);
    EXPECT_EQ(IntegerCall(kGetLastError, {}), 0);
    ASSERT_EQ(Initialise(), 9);
    EXPECT_EQ(Arithmetic(kAdd, "1234", "0"), "1,234.00");  // settings made before it hold
}

// When allocation fails, initialise returns -1 and writes "Mem allocation failed" into its text
// argument without calling back, and arithmetic stays unavailable.
TEST_F(Lifecycle, FailedAllocationReportsAndLeavesNoWorkArea) {
    fake::FailAllocations(1);
    char failure[32];
    std::memset(failure, 'x', sizeof failure);
    Outcome outcome;
    EXPECT_EQ(ZELExtender2(0, 0, 0, ZEL_INITIALISE, RecordingCallback,
                           reinterpret_cast<intptr_t>(&outcome), 0, failure, 0, nullptr),
              -1);
    EXPECT_STREQ(failure, "Mem allocation failed");
    EXPECT_EQ(outcome.callbacks, 0);
    EXPECT_EQ(Arithmetic(kAdd, "1", "2"), std::string("ERROR: ") + kIllegalOperation);
    EXPECT_EQ(settings.decimalChar, '.');  // the first-use separators come before allocating
    fake::FailAllocations(1);
    // With a null text argument the failure still returns -1, with nothing to write into.
    EXPECT_EQ(ZELExtender2(0, 0, 0, ZEL_INITIALISE, RecordingCallback, 0, 0, nullptr, 0, nullptr), -1);
    // Once allocations succeed again, initialisation and arithmetic work as usual.
    EXPECT_EQ(Initialise(), 9);
    EXPECT_EQ(Arithmetic(kAdd, "1", "2"), "3");
}

}  // namespace
}  // namespace grox::test
