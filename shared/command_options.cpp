#include "command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

namespace {

// What CLI11 stores for an option named without its value: a string no
// argument can hold, since none holds a NUL.
const std::string NoValue(1, '\0');

} // namespace

bool ReadOptions(int argc, const char *const *argv, const std::vector<OptionName> &names,
                 std::vector<GivenOption> &given, std::string &error) {
    CLI::App app;
    app.set_help_flag(); // --help is the program's own, with its own text
    app.allow_extras();  // a word no option takes is refused in the house's words
    std::map<const CLI::Option *, size_t> indices;
    // "--name=" of each option and of each flag.
    std::vector<std::string> valueNames;
    std::vector<std::string> flagNames;
    for (size_t i = 0; i < names.size(); ++i) {
        CLI::Option *option = nullptr;
        if (names[i].valueName != nullptr) {
            // At most one value, so that "--data-dir --version" is a missing
            // folder, not a folder named --version; each use is kept.
            option = app.add_option(names[i].names)
                         ->expected(0, 1)
                         ->default_str(NoValue)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        } else {
            option =
                app.add_flag(names[i].names)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
        for (const std::string &name : option->get_lnames()) {
            (names[i].valueName != nullptr ? valueNames : flagNames).push_back("--" + name + "=");
        }
        indices[option] = i;
    }
    // CLI11 reads "--data-dir=" as "--data-dir" followed by the next
    // argument, and "--help=" or "--help={}" as "--help"; here the one is an
    // empty value, and a flag is never given a value. (CLI11 takes its
    // arguments last first.)
    std::vector<std::string> arguments;
    for (int i = argc - 1; i >= 1; --i) {
        arguments.emplace_back(argv[i]);
        const std::string &argument = arguments.back();
        for (const std::string &flag : flagNames) {
            if (argument.rfind(flag, 0) == 0) {
                error = flag.substr(0, flag.size() - 1) + " takes no value";
                return false;
            }
        }
        if (std::find(valueNames.begin(), valueNames.end(), argument) != valueNames.end()) {
            arguments.back().pop_back();
            arguments.insert(arguments.end() - 1, "");
        }
    }
    given.clear();
    try {
        app.parse(arguments);
    } catch (const CLI::ParseError &refusal) {
        // None is known to come with these settings; its own words, should one.
        error = refusal.what();
        return false;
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
    std::map<const CLI::Option *, size_t> used;
    for (const CLI::Option *option : app.parse_order()) {
        const std::string &value = option->results()[used[option]++];
        const OptionName &named = names[indices[option]];
        if (named.valueName != nullptr && value == NoValue) {
            error = option->get_name() + " needs a value " + named.valueName;
            return false;
        }
        given.push_back(
            {indices[option], option->get_name(), named.valueName == nullptr ? "" : value});
    }
    return true;
}
