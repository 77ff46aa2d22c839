/*
 * The roads (see road.h), call by call, with the pauses each call makes:
 * the dial pulses, the ringing's draws, " Moment !" drawn, and the fixed
 * pauses of the replies. A stop is noted where a suite has something to
 * look at; a step ends wherever the menu waits again.
 */
#include "tests/support/road.h"

#include <initializer_list>

namespace test {

std::vector<int> Draws::ring() {
    const int n = value(5, 2);
    std::vector<int> p = {value(1500, 1000)};
    for (int i = 0; i < n; ++i) {
        p.push_back(value(1500, 1000));
        p.push_back(value(1000, 600));
    }
    return p;
}

std::vector<int> dial(const std::string& digits) {
    std::vector<int> p;
    for (char c : digits) {
        p.push_back(1);
        for (int i = 0; i < (c == '0' ? 10 : c - '0'); ++i) p.insert(p.end(), {70, 60});
    }
    return p;
}

void Road::call(const std::string& number) {
    keys += "t";
    asks.push_back(keys.size());
    keys += number;
    const std::vector<int> pulses = dial(number);
    pauses.insert(pauses.end(), pulses.begin(), pulses.end());
    const std::vector<int> rings = draws.ring();
    pauses.insert(pauses.end(), rings.begin(), rings.end());
}

void Road::type(const std::string& k) {
    if (k.find("<Enter>") != std::string::npos) asks.push_back(keys.size());
    keys += k;
}

void Road::close() {
    type(" ");
    steps.push_back(keys.size());
}

Stop& Road::stop(Stop::Kind kind) {
    stops.push_back(Stop{});
    stops.back().kind = kind;
    stops.back().keys = keys;
    return stops.back();
}

void Road::story(const Area& a, int n) {
    Stop& s = stop(Stop::story);
    s.area = a;
    s.texts = {n};
}

void Road::row(int x, int y, const char* original, const char* english) {
    Stop& s = stop(Stop::row);
    s.x = x;
    s.y = y;
    s.text = language == Language::english ? english : original;
}

std::string Road::step_keys(size_t i) const {
    const size_t from = i == 0 ? 0 : steps[i - 1];
    return keys.substr(from, steps[i] - from);
}

// Directory assistance; `row` is the directory row the query finds (0: none).
void inform(Road& r, const std::string& query, int row) {
    r.call("111111");
    r.type(query + "<Enter>");
    r.wait(2000 + 100 * row);
    r.close();
}

// The ministry: reads the entry code as the player does, then asks for a
// record; with `wrong` the code is mistyped, and the call ends there with
// the code still shown.
void ministry(Road& r, const std::string& record, bool wrong) {
    r.call("777777");
    std::string code;
    for (int i = 0; i < 5; ++i) code += static_cast<char>('a' + r.draws.value(26, 0));
    r.type((wrong ? code.substr(1) : code) + "<Enter>");
    r.moment();
    if (wrong) {
        r.stop(Stop::code).text = code;
        return;
    }
    r.wait(1000);
    r.type(record + "<Enter>");
    r.moment();
    r.wait(2000);
}

namespace {

// A private line asked one question; `pause` says whether the reply is
// followed by its 2000 ms (every accepted answer, and MILAN's and RUPERT's
// refusals). The key that ends the call is left to the caller.
void line(Road& r, const std::string& number, const std::string& answer, bool pause) {
    r.call(number);
    r.type(answer + "<Enter>");
    r.moment();
    if (pause) r.wait(2000);
}

// The doorman, with the right password and then `name`.
void doorman(Road& r, const std::string& name, bool accepted) {
    line(r, "824335", "river", true);
    r.type(name + "<Enter>");
    r.wait(2000);
    if (accepted) r.wait(2000);
}

// Plays the answering machine, whose messages must be `texts`, newest first.
void listen(Road& r, std::initializer_list<int> texts) {
    r.stop(Stop::messages).texts = texts;
    r.type((r.language == Language::english ? "m" : "o") + std::string(texts.size() - 1, ' '));
    r.close();
}

// A line's story text in `a`, then the key that closes it.
void told(Road& r, const Area& a, int n) {
    r.story(a, n);
    r.close();
}

}  // namespace

Road to_the_bank(Language language, bool detours) {
    const bool english = language == Language::english;
    Road r;
    r.language = language;
    // 1. Directory assistance: RUPERT's message with his password.
    inform(r, "rupert slade", 2);
    listen(r, {0});
    // 2. RUPERT: the friends' account and the transfer password.
    if (detours) {
        line(r, "812224", "gallo", true);
        r.close();
    }
    line(r, "812224", "gallop", true);
    told(r, kRupertW, 1);
    // 3. A wrong password at MILAN's brings his password; then his news.
    line(r, "243815", "heslo", true);
    r.row(10, 12, " Heslo nesuhlasi !", " Wrong password !");
    r.close();
    listen(r, {3});
    line(r, "243815", "plover", true);
    told(r, kMilanW, 4);
    // 4. IBM names its doorman; his record number; his record names his boss.
    r.call("233482");
    r.wait(3000);
    r.row(15, 6, " Vratnik Rkmed Rmaxml", " Doorman Rkmed Rmaxml");
    r.row(15, 7, " Na aku klapku chcete prepojit ?", " Which extension do you want ?");
    r.type("1<Enter>");
    r.close();
    inform(r, "rkmed rmaxml", 14);
    listen(r, {26});
    if (detours) {
        ministry(r, "", true);
        r.close();
    }
    ministry(r, "ue 06506839");
    told(r, kMinistryW, 27);
    if (detours) listen(r, {14});
    // 5. A wrong password at the doorman's brings RUPERT's hint to the
    //    password, by a word of another language; with it the boss's name
    //    gets the letter. In English the hint is the Spanish word, and only
    //    the note from America (after a fifth call to directory assistance
    //    and a third wrong password) says to use English.
    line(r, "824335", "heslo", false);
    r.close();
    listen(r, {29});
    line(r, "824335", english ? "rio" : "rieka", false);
    r.close();
    if (english) {
        inform(r, "rosa nell", 5);
        inform(r, "post office", 6);
        inform(r, "bank", 4);
        line(r, "824335", "rio", false);
        r.close();
        listen(r, {30, 24});
    }
    if (detours) {
        doorman(r, "glen kesler", false);
        r.close();
    }
    doorman(r, "glen dexter", true);
    told(r, kLucasW, 28);
    // 6. Asking for ROSA NELL brings her record number; asking for the thief
    //    at the fourth call brings his alias.
    if (english) {
        inform(r, "glen kesler", 0);
        listen(r, {13});
    } else {
        inform(r, "rosa nell", 5);
        inform(r, "glen kesler", 0);
        listen(r, {13, 24});
    }
    if (detours) {
        ministry(r, "yd 5411620");
        told(r, kMinistryW, 25);
    }
    // 7. ROSA gives her extension; the post office knows whom the alias
    //    calls; that line, called as the thief, names KIP.
    if (detours) {
        line(r, "215825", "rupert slade", true);
        told(r, kRosaW, 8);
    }
    line(r, "215825", "milan orr", true);
    told(r, kRosaW, 6);
    r.call("222333");
    r.row(20, 5, " so zamestnancami posty ? (a/n)", " to a post office clerk ? (y/n)");
    r.type(english ? "y970<Enter>" : "a970<Enter>");
    r.wait(2000);
    r.type("gus tremaine<Enter>");
    r.moment();
    r.row(20, 11, " GUS TREMAINE telefonovava na cislo 245-835.",
          " GUS TREMAINE often calls number 245-835.");
    r.close();
    if (detours) {
        line(r, "245835", "kip drostov", true);
        told(r, kFredW, 20);
    }
    line(r, "245835", "glen kesler", true);
    told(r, kFredW, 10);
    //    After the fifth call to directory assistance, MILAN sends the
    //    thief's record number.
    if (!english) inform(r, "waldo pembroke", 15);
    if (detours) {
        // A third wrong password at the doorman's now brings the note from America.
        line(r, "824335", "rieka", false);
        r.close();
        listen(r, {30, 12});
    } else {
        listen(r, {12});
    }
    // 8. The thief's record gives FRED BURR's employee number; his employee
    //    record the colleague's surname.
    ministry(r, "kh 89627840");
    told(r, kMinistryW, 15);
    r.call("244445");
    r.type("cu 9557<Enter>");
    r.moment();
    r.wait(2000);
    told(r, kJonesW, 16);
    // 9. KIP, called as FRED BURR: the account password; FRED, called as
    //    KIP: the information number.
    line(r, "881932", "fred burr", true);
    told(r, kKipW, 17);
    line(r, "245835", "kip drostov", true);
    told(r, kFredW, 19);
    // 10. The alias's line turns it into the thief's account.
    r.call("987789");
    r.type("2014<Enter>");
    r.moment();
    r.row(39, 9, " 2014 : EEX 498269", " 2014 : EEX 498269");
    r.close();
    r.stop(Stop::all_heard);
    return r;
}

void transfer(Road& r, const std::string& target, const std::string& password) {
    r.call("244442");
    r.row(20, 5, " Vlozte cislo konta, z ktoreho budes brat",
          " Enter the account you will draw from");
    r.type("eex 498269<Enter>");
    r.row(20, 6, " Zadaj jeho heslo", " Enter its password");
    r.type("flint<Enter>");
    r.wait(2000);
    r.row(20, 4, " Na ake konto si ho zelas previest ?",
          " To which account do you want the money moved ?");
    r.type(target + "<Enter>" + password + "<Enter>");
    r.steps.push_back(r.keys.size());
    r.wait(3000);
    r.row(20, 10, " O.K.", " O.K.");
    r.type(" ");
}

void finish(Road& r, int n) {
    r.story(kEndingW, n);
    r.type(" ");
}

Road winning_road(Language language) {
    Road r = to_the_bank(language, false);
    transfer(r, "tnv 13397", "lanterns");
    finish(r, 21);
    return r;
}

Road losing_road(Language language) {
    Road r = to_the_bank(language, language == Language::slovak);
    transfer(r, "roy 1", "lanterns");
    finish(r, 22);
    return r;
}

}  // namespace test
