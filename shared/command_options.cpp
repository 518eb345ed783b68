#include "command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// What CLI11 stores for an option named without its value: a string no
// argument can hold, since none holds a NUL.
const std::string NoValue(1, '\0');
// The empty value of "--data-dir=", which CLI11 would read as "--data-dir"
// followed by the next argument.
const std::string EmptyValue("\0=", 2);

// The options of one CLI11 app (the program's, or a subcommand's), each with
// the index of its name.
struct OptionSet {
    const std::vector<OptionName> *names;
    std::map<const CLI::Option *, size_t> indices;
};

// "--name=" of each option and of each flag, and the long name of each short
// one ("-h": "--help"), across the whole program.
struct EqualsForms {
    std::vector<std::string> values;
    std::vector<std::string> flags;
    std::map<std::string, std::string> longOfShort;
};

// CLI11 is given the long names alone: it would read "-hide" as -h and
// -ide, where here only "-h" itself is short for --help, and "-hide" a word
// of its own (a moderation reason may start with a dash).
std::string LongNames(const std::string &names, EqualsForms &forms) {
    std::string longNames;
    std::vector<std::string> shortNames;
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        if (name.rfind("--", 0) == 0) {
            longNames += (longNames.empty() ? "" : ",") + name;
        } else {
            shortNames.push_back(name);
        }
    }
    const std::string first = longNames.substr(0, longNames.find(','));
    for (const std::string &name : shortNames) {
        forms.longOfShort[name] = first;
    }
    return longNames;
}

OptionSet AddOptions(CLI::App &app, const std::vector<OptionName> &names, EqualsForms &forms) {
    app.set_help_flag(); // --help is the program's own, with its own text
    app.allow_extras();  // a word no option takes is refused in the house's words
    OptionSet set{&names, {}};
    for (size_t i = 0; i < names.size(); ++i) {
        CLI::Option *option = nullptr;
        if (names[i].valueName != nullptr) {
            // At most one value, so that "--data-dir --version" is a missing
            // folder, not a folder named --version; each use is kept.
            option = app.add_option(LongNames(names[i].names, forms))
                         ->expected(0, 1)
                         ->default_str(NoValue)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        } else {
            option = app.add_flag(LongNames(names[i].names, forms))
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
        for (const std::string &name : option->get_lnames()) {
            (names[i].valueName != nullptr ? forms.values : forms.flags)
                .push_back("--" + name + "=");
        }
        set.indices[option] = i;
    }
    return set;
}

// CLI11 reads "--help=" or "--help={}" as "--help": here a flag is never
// given a value. (CLI11 takes its arguments last first.)
bool CliArguments(int argc, const char *const *argv, const EqualsForms &forms,
                  std::vector<std::string> &arguments, std::string &error) {
    for (int i = argc - 1; i >= 1; --i) {
        arguments.emplace_back(argv[i]);
        if (const auto named = forms.longOfShort.find(arguments.back());
            named != forms.longOfShort.end()) {
            arguments.back() = named->second;
        }
        const std::string &argument = arguments.back();
        for (const std::string &flag : forms.flags) {
            if (argument.rfind(flag, 0) == 0) {
                error = flag.substr(0, flag.size() - 1) + " takes no value";
                return false;
            }
        }
        if (std::find(forms.values.begin(), forms.values.end(), argument) != forms.values.end()) {
            arguments.back() += EmptyValue;
        }
    }
    return true;
}

bool TakeGiven(const CLI::App &app, const OptionSet &set, std::vector<GivenOption> &given,
               std::string &error) {
    std::map<const CLI::Option *, size_t> used;
    for (const CLI::Option *option : app.parse_order()) {
        const std::string &value = option->results()[used[option]++];
        const size_t index = set.indices.at(option);
        const OptionName &named = (*set.names)[index];
        if (named.valueName != nullptr && value == NoValue) {
            error = option->get_name() + " needs a value " + named.valueName;
            return false;
        }
        given.push_back({index, option->get_name(),
                         named.valueName == nullptr || value == EmptyValue ? "" : value});
    }
    return true;
}

} // namespace

bool ReadCommand(int argc, const char *const *argv, const std::vector<OptionName> &names,
                 const std::vector<SubcommandName> &subcommands, GivenCommand &command,
                 std::string &error) {
    command = GivenCommand{};
    CLI::App app;
    // One at most: "moderate restrict moderate ..." names a player moderate.
    app.require_subcommand(0, 1);
    EqualsForms forms;
    const OptionSet programOptions = AddOptions(app, names, forms);
    std::vector<CLI::App *> parts;
    std::vector<OptionSet> partOptions;
    for (const SubcommandName &subcommand : subcommands) {
        parts.push_back(app.add_subcommand(subcommand.name));
        partOptions.push_back(AddOptions(*parts.back(), subcommand.options, forms));
    }
    std::vector<std::string> arguments;
    if (!CliArguments(argc, argv, forms, arguments, error)) {
        return false;
    }
    try {
        app.parse(arguments);
    } catch (const CLI::ParseError &refusal) {
        // None is known to come with these settings; its own words, should one.
        error = refusal.what();
        return false;
    }
    const auto part = std::find_if(parts.begin(), parts.end(),
                                   [](const CLI::App *subcommand) { return subcommand->parsed(); });
    if (part != parts.end()) {
        command.subcommand = static_cast<int>(part - parts.begin());
    }
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        std::string unknown = extras.front();
        if (unknown.rfind("--", 0) == 0 && unknown.find('=') != std::string::npos) {
            unknown.resize(unknown.find('='));
        }
        error = "unknown option '" + unknown + "'";
        return false;
    }
    if (command.subcommand < 0) {
        return TakeGiven(app, programOptions, command.options, error);
    }
    if (!app.parse_order().empty()) {
        error = app.parse_order().front()->get_name() + " cannot go with " + (*part)->get_name();
        return false;
    }
    for (std::string word : (*part)->remaining()) {
        // Another part's "--name=", as given.
        if (word.size() >= EmptyValue.size() &&
            word.compare(word.size() - EmptyValue.size(), EmptyValue.size(), EmptyValue) == 0) {
            word.resize(word.size() - EmptyValue.size());
        }
        command.words.push_back(word);
    }
    return TakeGiven(**part, partOptions[command.subcommand], command.options, error);
}

bool ReadOptions(int argc, const char *const *argv, const std::vector<OptionName> &names,
                 std::vector<GivenOption> &given, std::string &error) {
    GivenCommand command;
    const bool read = ReadCommand(argc, argv, names, {}, command, error);
    given = std::move(command.options);
    return read;
}
