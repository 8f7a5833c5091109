// Drives the two exports with call sequences decoded from the fuzz input, on the engine's
// way its first byte chooses among those the processor runs (the fake processor answers the
// host's question at initialisation): initialise, terminate and enumerate at any time, the
// settings functions with any integers and separator bytes, the arithmetic functions with
// operand texts of any bytes up to twice a register's capacity, unknown function numbers and
// queries. After every call it checks the module's contract with its host, and aborts on a
// violation:
//  - the callback ran once for functions 0 to 8 and unknown numbers, with status 0 or -1,
//    never for -1 to -3, and the fields of the result record the module does not own stayed
//    as the host left them;
//  - an arithmetic result is a number text as the settings describe, at most 2046
//    characters, equal to what the GMP oracle computes, and reads back as the same value;
//  - lastError is 234 exactly after a failed division by a zero divisor.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decimal_oracle.h"
#include "host/module_state.h"
#include "fakes/fake_platform.h"
#include "zel_extender.h"

namespace {

// Aborts rather than returning, so the fuzzing engine keeps the input as a crash; the message
// shows the failed expression itself and where the check sits in the source.
#define CHECK(condition)                                                              \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "contract violated: %s (line %d)\n", #condition, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

// Longest operand text drawn is twice 2047, so operands can both fit a register and run well past
// it.
constexpr int kMaxText = 2 * 2047;
// The exact text the callback must carry whenever an arithmetic call fails, whatever the cause of
// the failure.
const char kIllegalOperation[] = "234: GroxMath - Illegal Operation";

// Reads the fuzz input front to back; reading past its end yields zero bytes instead of failing,
// so every decoder below completes, and Empty only ends the step loop.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return position_ >= size_; }
    uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
    // Four bytes, least significant first: bytes 01 02 00 80 give 0x80000201, which reads back as
    // a negative int32.
    int32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
    // Integers aimed at the interesting ranges and the edges of the registers.
    int32_t Setting() {
        static constexpr int32_t kEdges[] = {0, 1, -1, 2, 9, 2044, 2045, 2046, 2047, INT32_MIN, INT32_MAX, -2046};
        // One byte picks the range: 0 gives -4 to 19 (byte % 24 - 4), 1 gives multiples of 8 from
        // 0 to 2040, 2 picks one of the twelve edge values, 3 takes a full four-byte word.
        switch (Byte() % 4) {
            case 0: return static_cast<int32_t>(Byte() % 24) - 4;
            case 1: return static_cast<int32_t>(Byte()) * 8;
            case 2: return kEdges[Byte() % (sizeof kEdges / sizeof kEdges[0])];
            default: return Word();
        }
    }
    // Two length bytes, low first, taken modulo 4095 and clipped to what remains of the input:
    // bytes FF FF give 65535 % 4095 = 15. All those bytes are consumed, but the text is cut at its
    // first zero byte, as the module reads operands only up to it.
    std::string Text() {
        size_t length = (Byte() | (static_cast<size_t>(Byte()) << 8)) % (kMaxText + 1);
        length = std::min(length, size_ - std::min(size_, position_));
        std::string text(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        return text.substr(0, text.find('\0'));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// What one call reported through the callback: how often it ran, the last status, a copy of the
// result record and, for string results, a copy of the text, taken inside the callback because the
// record holds only a pointer.
struct Callback {
    int calls = 0;
    int32_t status = 0;
    ValueRecord seen{};
    std::string text;
};

// Callback for every checked call; context carries the caller's Callback, and the tag is the one
// those calls pass. CallFunction checks that its return value comes back unchanged as the export's
// answer.
int32_t Record(int32_t status, int32_t hostTag, intptr_t context, ValueRecord* result) {
    auto* callback = reinterpret_cast<Callback*>(context);
    CHECK(hostTag == 0x1234);
    ++callback->calls;
    callback->status = status;
    callback->seen = *result;
    if (result->valueType == ZEL_VALUE_STRING) callback->text = result->text;
    return 0x5678;
}

// Every byte is 0xC5, so any field the module writes shows as a difference from a copy taken
// before the call.
ValueRecord HostRecord() {
    ValueRecord record;
    std::memset(&record, 0xC5, sizeof record);
    return record;
}

// The module's state as the sequence has made it.
struct Model {
    // Set by a successful initialise and cleared by terminate; while false, arithmetic is checked
    // against a default-constructed expectation instead of the oracle.
    bool open = false;
};

// Calls ZELExtender2 for a script function or an unknown number and checks the callback.
Callback CallFunction(int32_t number, std::vector<ValueRecord>& args) {
    Callback callback;
    ValueRecord result = HostRecord();
    const ValueRecord before = result;
    int32_t returned = ZELExtender2(0, 0, 0x1234, number, Record, reinterpret_cast<intptr_t>(&callback), 0,
                                    args.empty() ? nullptr : args.data(), 0, &result);
    CHECK(returned == 0x5678);
    CHECK(callback.calls == 1);
    CHECK(callback.status == ZEL_STATUS_OK || callback.status == ZEL_STATUS_ERROR);
    // The record's head and tail belong to the host and must stay untouched.
    CHECK(std::memcmp(result.hostHead, before.hostHead, sizeof result.hostHead) == 0);
    CHECK(std::memcmp(result.hostTail, before.hostTail, sizeof result.hostTail) == 0);
    // Of the two value fields only the one matching the result type may change: an integer result
    // leaves the text pointer alone, and any other result must be a string that leaves
    // integerValue alone.
    if (result.valueType == ZEL_VALUE_INTEGER) {
        CHECK(std::memcmp(&result.text, &before.text, sizeof result.text) == 0);
    } else {
        CHECK(result.valueType == ZEL_VALUE_STRING);
        CHECK(result.integerValue == before.integerValue);
    }
    return callback;
}

// Takes the arguments by value so a braced list of records lives through the call; aborts unless
// the call succeeded with an integer result.
int32_t IntegerFunction(int32_t number, std::vector<ValueRecord> args) {
    Callback callback = CallFunction(number, args);
    CHECK(callback.status == ZEL_STATUS_OK && callback.seen.valueType == ZEL_VALUE_INTEGER);
    return callback.seen.integerValue;
}

ValueRecord IntegerArgument(int32_t value) {
    ValueRecord record = HostRecord();
    record.integerValue = value;
    return record;
}

// The record points at the caller's characters without copying them, so the caller's string must
// stay alive until the call returns.
ValueRecord TextArgument(const char* text) {
    ValueRecord record = HostRecord();
    record.text = const_cast<char*>(text);
    return record;
}

ValueRecord TextArgument(const std::string& text) { return TextArgument(text.c_str()); }
ValueRecord TextArgument(std::string&&) = delete;  // the record would outlive the text

// A text as the produced-number rules describe it for these settings.
bool IsNumberText(const std::string& text, const grox::Settings& s) {
    // Trace with '.' as decimal, ',' as thousands and grouping on: "-12,345.60" skips the minus,
    // reads a group of 2 and a group of 3, stops at '.' with i = 7, and fraction becomes 10 - 7 -
    // 1 = 2.
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t digits = 0;
    size_t groupDigits = 0;
    for (; i < text.size() && text[i] != s.decimalChar; ++i) {
        if (s.groupThousands && text[i] == s.thousandsChar) {
            // A separator may not open the number or follow another one; the first group holds 1
            // to 3 digits and every later group exactly 3.
            if (groupDigits == 0 || (digits > groupDigits && groupDigits != 3) || groupDigits > 3) return false;
            groupDigits = 0;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return false;
        ++digits;
        ++groupDigits;
    }
    // With grouping on, the last group must hold 3 digits unless no separator appeared, which is
    // when digits equals groupDigits.
    if (digits == 0 || (s.groupThousands && groupDigits != 3 && digits != groupDigits)) return false;
    size_t first = text[0] == '-' ? 1 : 0;
    // A leading zero is allowed only as the sole integer digit, so "0.5" passes and "05" does not.
    if (text[first] == '0' && digits > 1) return false;
    size_t fraction = i < text.size() ? text.size() - i - 1 : 0;
    // A decimal character needs at least one digit after it; with fixed decimals the fraction must
    // have exactly decimalPlaces digits, so zero places forbid a decimal character.
    if (i < text.size() && fraction == 0) return false;
    for (size_t k = i + 1; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
    }
    return !s.fixedDecimals || fraction == static_cast<size_t>(s.decimalPlaces);
}

// Turns the module's integer flags into booleans; the brace order must follow the oracle's
// Settings fields.
grox::oracle::Settings OracleSettings(const grox::Settings& s) {
    return {s.fixedDecimals != 0, s.decimalPlaces, s.divisionDigits, s.groupThousands != 0,
            s.decimalChar, s.thousandsChar};
}

// Draws function 2 to 5 and two operand texts. The settings are read from the module's state after
// the call, so they are whatever earlier steps left.
void Arithmetic(Input& input, Model& model) {
    int32_t number = 2 + input.Byte() % 4;
    std::string a = input.Text();
    std::string b = input.Text();
    std::vector<ValueRecord> args = {TextArgument(a), TextArgument(b)};
    Callback callback = CallFunction(number, args);
    CHECK(callback.seen.valueType == ZEL_VALUE_STRING);
    const grox::Settings settings = grox::moduleState.settings;
    grox::oracle::Expected expected;
    if (model.open) {
        // The cast relies on the oracle's Operation values matching function numbers 2 to 5.
        expected = grox::oracle::Compute(static_cast<grox::oracle::Operation>(number), a, b,
                                         OracleSettings(settings));
    }
    CHECK((callback.status == ZEL_STATUS_OK) == expected.ok);
    // Function 0 answers the last error: 234 after a division by zero, 0 after any other outcome,
    // success included.
    CHECK(IntegerFunction(0, {}) == (expected.divisionByZero ? 234 : 0));
    if (!expected.ok) {
        CHECK(callback.text == kIllegalOperation);
        return;
    }
    CHECK(callback.text == expected.text);
    CHECK(callback.text.size() <= 2046);
    CHECK(IsNumberText(callback.text, settings));

    // Read back with grouping off: the same value.
    IntegerFunction(8, {IntegerArgument(0)});
    // Adding "0" makes the module read its own result text back.
    std::vector<ValueRecord> readBack = {TextArgument(callback.text), TextArgument("0")};
    Callback sum = CallFunction(2, readBack);
    IntegerFunction(8, {IntegerArgument(settings.groupThousands)});
    CHECK(sum.status == ZEL_STATUS_OK);
    // The two texts can differ in grouping, so they are compared by value, given only the decimal
    // character.
    CHECK(grox::oracle::SameValue(sum.text, callback.text, settings.decimalChar));
}

void Enumerate(Input& input) {
    // Index runs 0 to 11, and one call in eight passes no record. The record is prefilled with
    // 0xA7 so any write shows.
    uint32_t index = input.Byte() % 12;
    bool withRecord = input.Byte() % 8 != 0;
    FunctionEntry entry;
    std::memset(&entry, 0xA7, sizeof entry);
    const FunctionEntry before = entry;
    Callback callback;
    int32_t answer = ZELExtender2(0, 0, 0x1234, ZEL_ENUMERATE, Record, reinterpret_cast<intptr_t>(&callback), 0,
                                  withRecord ? &entry : nullptr, index, nullptr);
    CHECK(callback.calls == 0);
    // Indexes 0 to 8 answer 1, and 9 and above answer 0.
    CHECK(answer == (index < 9 ? 1 : 0));
    if (index >= 9 || !withRecord) {
        CHECK(std::memcmp(&entry, &before, sizeof entry) == 0);
        return;
    }
    // A filled entry carries its index as id, kind 2, a length matching its zero-terminated name,
    // and no upper-case ASCII letter.
    CHECK(entry.id == static_cast<int32_t>(index) && entry.kind == 2);
    CHECK(entry.nameLength == std::strlen(entry.name));
    for (size_t k = 0; k < entry.nameLength; ++k) CHECK(entry.name[k] < 'A' || entry.name[k] > 'Z');
}

void Query(Input& input) {
    // Half the time a raw word; otherwise the low half is 0 to 3 with a random byte in the high
    // half, so only the low 16 bits may choose the query.
    int32_t request = input.Byte() % 2 == 0 ? input.Word() : static_cast<int32_t>(input.Byte() % 4) + (input.Byte() << 16);
    // Ranges from -8 to 247: negative, zero or beyond the eight versions, yet always inside the
    // 300-byte buffer, so an overrun lands on prefilled bytes.
    int32_t count = static_cast<int32_t>(input.Byte()) - 8;
    char buffer[300];
    std::memset(buffer, 0x3C, sizeof buffer);
    int32_t versions[8];
    for (int32_t& v : versions) v = input.Byte() % 6;
    int16_t low = static_cast<int16_t>(request & 0xFFFF);
    if (low == ZEL_QUERY_INTERFACE_VERSION) {
        // Only the first min(count, 8) versions are offered, none when count is zero or negative;
        // the answer is 4 if one of them is 4, else -1.
        int32_t n = std::min(count, 8);
        bool offered = false;
        for (int32_t i = 0; i < n; ++i) offered = offered || versions[i] == 4;
        CHECK(ZELExtenderQuery(request, versions, n) == (offered ? 4 : -1));
        return;
    }
    int32_t answer = ZELExtenderQuery(request, buffer, count);
    if (low != ZEL_QUERY_DISPLAY_NAME) {
        CHECK(answer == 0);
        return;
    }
    CHECK(answer == 44002);
    // With a positive count the name and its terminating zero must fit in count bytes; otherwise
    // nothing may be written. Every byte after what was written must keep its 0x3C fill.
    size_t written = count > 0 ? std::strlen(buffer) + 1 : 0;
    CHECK(written <= static_cast<size_t>(std::max(count, 0)));
    for (size_t k = written; k < sizeof buffer; ++k) CHECK(buffer[k] == 0x3C);
}

void Action(int32_t number, Input& input, Model& model) {
    Callback callback;
    ValueRecord result = HostRecord();
    const ValueRecord before = result;
    char failure[64];
    // Passes a failure buffer and a size taken from one input byte; neither action may call back
    // or change the result record.
    int32_t answer = ZELExtender2(0, 0, 0x1234, number, Record, reinterpret_cast<intptr_t>(&callback), 0,
                                  failure, static_cast<uint32_t>(input.Byte()), &result);
    CHECK(callback.calls == 0);
    CHECK(std::memcmp(&result, &before, sizeof result) == 0);
    // Only the low 16 bits pick the action, so terminate with 0x10000 added still terminates.
    int16_t action = static_cast<int16_t>(number & 0xFFFF);
    if (action == ZEL_INITIALISE) {
        // Initialise answers 9, the number of entries Enumerate fills, or -1 with the allocation
        // message in the failure buffer.
        CHECK(answer == 9 || answer == -1);
        if (answer == -1) CHECK(std::strcmp(failure, "Mem allocation failed") == 0);
        // A repeated or failed initialise leaves an open module open.
        model.open = model.open || answer == 9;
    } else if (action == ZEL_TERMINATE) {
        CHECK(answer == 1);
        model.open = false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts from a freshly loaded module.
    ZELExtender2(0, 0, 0, ZEL_TERMINATE, Record, 0, 0, nullptr, 0, nullptr);
    // Default settings, working allocations and a fixed fake locale make each input independent of
    // the previous one.
    grox::moduleState.settings = grox::Settings{};
    grox::fake::FailAllocations(0);
    grox::fake::SetLocale(",", ".");
    Model model;
    Input input(data, size);
    // An odd first byte asks for the AVX-512 way, granted only when the real processor has it.
    grox::fake::PinProcessor(input.Byte() % 2 == 1 && grox::fake::RealProcessorHasAvx512());
    // At most 64 steps, one selector byte each; selectors 10 and 11 both run arithmetic.
    for (int steps = 0; !input.Empty() && steps < 64; ++steps) {
        switch (input.Byte() % 12) {
            case 0: Action(ZEL_INITIALISE, input, model); break;
            case 1: Action(ZEL_TERMINATE + (input.Byte() % 2 ? 0x10000 : 0), input, model); break;
            case 2: Enumerate(input); break;
            // Initialise with every allocation failing, then allocations work again for later
            // steps.
            case 3: grox::fake::FailAllocations(1); Action(ZEL_INITIALISE, input, model); grox::fake::FailAllocations(0); break;
            case 4: {
                // Function 6 takes five integers and two separator texts and must answer 1
                // whatever they hold.
                int32_t a = input.Setting(), b = input.Setting(), c = input.Setting(), d = input.Setting(), e = input.Setting();
                std::string f = input.Text(), g = input.Text();
                CHECK(IntegerFunction(6, {IntegerArgument(a), IntegerArgument(b), IntegerArgument(c), IntegerArgument(d),
                                          IntegerArgument(e), TextArgument(f), TextArgument(g)}) == 1);
                break;
            }
            case 5: CHECK(IntegerFunction(7, {IntegerArgument(input.Setting())}) == 1); break;
            case 6: CHECK(IntegerFunction(8, {IntegerArgument(input.Setting())}) == 1); break;
            case 7: {
                int32_t number = input.Word();
                int16_t low = static_cast<int16_t>(number & 0xFFFF);
                // Low halves -3 to 8 name known actions and functions and are skipped; any other
                // number must report an error without text and leave the last error at 0.
                if (low >= -3 && low <= 8) break;
                std::vector<ValueRecord> none;
                Callback callback = CallFunction(number, none);
                CHECK(callback.status == ZEL_STATUS_ERROR && callback.text.empty());
                CHECK(IntegerFunction(0, {}) == 0);
                break;
            }
            case 8: Query(input); break;
            // Function 1 must answer 44002 whatever integer it gets.
            case 9: CHECK(IntegerFunction(1, {IntegerArgument(input.Word())}) == 44002); break;
            default: Arithmetic(input, model); break;
        }
    }
    return 0;
}
