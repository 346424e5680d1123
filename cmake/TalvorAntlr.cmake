# Build-time generation of recognisers with the ANTLR 2 tool, and token-name tables from vocabularies.
# Generated files go under ${PROJECT_BINARY_DIR}/generated/ and are never committed.

# Script mode, run by the commands below: `cmake -DTALVOR_ANTLR_STEP=<step> ... -P TalvorAntlr.cmake`.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TALVOR_ANTLR_STEP)
  cmake_policy(VERSION 3.25)
  if(TALVOR_ANTLR_STEP STREQUAL "guard-token-names")
    # The generated getTokenName only rejects types above the table; a negative type would index
    # before it.
    string(REPLACE "|" ";" headers "${HEADERS}")
    foreach(header IN LISTS headers)
      if(EXISTS "${header}")
        file(READ "${header}" text)
        string(REPLACE "if( type > getNumTokens() ) return 0;"
                       "if( type < 0 || type > getNumTokens() ) return 0;" guarded "${text}")
        # The token-type headers open our namespace through the runtime's macro without including
        # the runtime header that defines it.
        if(guarded MATCHES "ANTLR_BEGIN_NAMESPACE" AND NOT guarded MATCHES "#include <antlr/config.hpp>")
          string(REGEX REPLACE "(#define INC_[A-Za-z0-9_]+_hpp_\n)" "\\1#include <antlr/config.hpp>\n"
                 guarded "${guarded}")
        endif()
        if(NOT guarded STREQUAL text)
          file(WRITE "${header}" "${guarded}")
        elseif(text MATCHES "getTokenName\\(" AND NOT text MATCHES "type < 0 \\|\\|")
          message(FATAL_ERROR "${header}: getTokenName has an unknown form; its guard was not added")
        endif()
      endif()
    endforeach()
  elseif(TALVOR_ANTLR_STEP STREQUAL "join")
    # A grammar kept in several files: the files one after another, as one grammar for the tool.
    string(REPLACE "|" ";" parts "${PARTS}")
    set(text "")
    foreach(part IN LISTS parts)
      file(READ "${part}" piece)
      string(APPEND text "${piece}")
    endforeach()
    file(WRITE "${OUTPUT}.tmp" "${text}")
    file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT}.tmp")
  elseif(TALVOR_ANTLR_STEP STREQUAL "token-text-hook")
    # Each generated lexer rule gives its token the rule's text through a temporary substring;
    # the lexer's setTokenText copies it straight from its buffer instead.
    set(from "_token->setText(text.substr(_begin, text.length()-_begin));")
    set(to "setTokenText(_token, _begin);")
    string(REPLACE "|" ";" sources "${SOURCES}")
    foreach(source IN LISTS sources)
      file(READ "${source}" text)
      string(FIND "${text}" "${from}" found)
      if(found EQUAL -1)
        message(FATAL_ERROR "${source}: no token text to hook; the tool's output has changed")
      endif()
      string(REPLACE "${from}" "${to}" text "${text}")
      file(WRITE "${source}" "${text}")
    endforeach()
  elseif(TALVOR_ANTLR_STEP STREQUAL "token-names")
    # One {constant, name} pair of C++ string literals per token type, 0 to the highest. The name
    # is in the form the tool gives its own tables: the paraphrase where there is one, a literal
    # with its quotes, else the constant. Unused numbers read "<n>" in both.
    # Vocabulary entries hold ';', '[' and ']', which CMake lists would take apart: mask them.
    file(READ "${VOCAB}" text)
    string(REPLACE ";" "<SEMICOLON>" text "${text}")
    string(REPLACE "[" "<LBRACKET>" text "${text}")
    string(REPLACE "]" "<RBRACKET>" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(max 3)
    set(constant_1 "EOF")
    set(name_1 "EOF")
    set(constant_3 "NULL_TREE_LOOKAHEAD")
    set(name_3 "NULL_TREE_LOOKAHEAD")
    list(REMOVE_AT lines 0) # the vocabulary's own name
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*$" OR line MATCHES "^[ \t]*//")
        continue()
      endif()
      if(line MATCHES "^([A-Za-z_][A-Za-z_0-9]*)\\(\"(.*)\"\\)=([0-9]+)$")
        set(constant "${CMAKE_MATCH_1}")
        set(entry "${CMAKE_MATCH_2}")
        set(number "${CMAKE_MATCH_3}")
      elseif(line MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=(\".*\")=([0-9]+)$")
        set(constant "${CMAKE_MATCH_1}")
        set(entry "${CMAKE_MATCH_2}")
        set(number "${CMAKE_MATCH_3}")
      elseif(line MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=([0-9]+)$")
        set(constant "${CMAKE_MATCH_1}")
        set(entry "${CMAKE_MATCH_1}")
        set(number "${CMAKE_MATCH_2}")
      else()
        message(FATAL_ERROR "${VOCAB}: unreadable vocabulary line: ${line}")
      endif()
      if(DEFINED name_${number})
        message(FATAL_ERROR "${VOCAB}: token type ${number} is given twice")
      endif()
      set(name_${number} "${entry}")
      set(constant_${number} "${constant}")
      if(number GREATER max)
        set(max ${number})
      endif()
    endforeach()
    set(body "// Generated from ${VOCAB}; do not edit.\n")
    foreach(number RANGE 0 ${max})
      if(DEFINED name_${number})
        set(entry "${name_${number}}")
        set(constant "${constant_${number}}")
      else()
        set(entry "<${number}>")
        set(constant "<${number}>")
      endif()
      string(REPLACE "<SEMICOLON>" ";" entry "${entry}")
      string(REPLACE "<LBRACKET>" "[" entry "${entry}")
      string(REPLACE "<RBRACKET>" "]" entry "${entry}")
      string(REPLACE "\\" "\\\\" entry "${entry}")
      string(REPLACE "\"" "\\\"" entry "${entry}")
      string(APPEND body "{\"${constant}\", \"${entry}\"},\n")
    endforeach()
    file(WRITE "${OUTPUT}.tmp" "${body}")
    file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT}.tmp")
  else()
    message(FATAL_ERROR "unknown step ${TALVOR_ANTLR_STEP}")
  endif()
  return()
endif()

set(TALVOR_ANTLR_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# talvor_antlr_generate(<var> GRAMMAR <file.g> [PARTS <file.g>...] OUTPUT_DIR <dir> OUTPUTS <file>...
#                       [IMPORT_VOCAB <XTokenTypes.txt>...] [DEPENDS <file>...])
#   Runs the ANTLR 2 tool on GRAMMAR at build time; with PARTS, on GRAMMAR and its PARTS joined in
#   that order into one file of GRAMMAR's name in the tool's working folder (its messages give lines
#   of that file). OUTPUT_DIR is relative to ${PROJECT_BINARY_DIR}/generated (so sources include
#   "<OUTPUT_DIR>/X.hpp"); OUTPUTS names every file the grammar produces there (recogniser .cpp/.hpp
#   pairs, exported *TokenTypes.hpp/.txt).
#   IMPORT_VOCAB files are copied to the tool's working folder, where it looks for its importVocab.
#   <var> receives the full paths of all outputs; the .cpp files among them compile without warnings.
#   getTokenName of generated parsers also rejects negative types. With TOKEN_TEXT_HOOK a lexer's
#   rules give their tokens the text through the lexer's setTokenText(token, begin).
function(talvor_antlr_generate var)
  cmake_parse_arguments(ARG "TOKEN_TEXT_HOOK" "GRAMMAR;OUTPUT_DIR" "OUTPUTS;PARTS;IMPORT_VOCAB;DEPENDS" ${ARGN})
  if(NOT ARG_GRAMMAR OR NOT ARG_OUTPUT_DIR OR NOT ARG_OUTPUTS)
    message(FATAL_ERROR "talvor_antlr_generate: GRAMMAR, OUTPUT_DIR and OUTPUTS are required")
  endif()
  get_filename_component(grammar "${ARG_GRAMMAR}" ABSOLUTE)
  set(out_dir "${PROJECT_BINARY_DIR}/generated/${ARG_OUTPUT_DIR}")

  # The tool finds imported vocabularies in its working folder: one per grammar, so that grammars
  # sharing an output folder never write the same file.
  get_filename_component(grammar_name "${grammar}" NAME_WE)
  set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/antlr-${grammar_name}")
  set(copies)
  set(vocab_files)
  foreach(vocab IN LISTS ARG_IMPORT_VOCAB)
    get_filename_component(vocab "${vocab}" ABSOLUTE)
    list(APPEND vocab_files "${vocab}")
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${vocab}" "${work_dir}/")
  endforeach()

  # A grammar in parts is joined into the working folder, under the grammar's own name.
  set(input "${grammar}")
  set(join)
  set(part_files)
  if(ARG_PARTS)
    get_filename_component(grammar_file "${grammar}" NAME)
    set(input "${work_dir}/${grammar_file}")
    set(part_files "${grammar}")
    foreach(part IN LISTS ARG_PARTS)
      get_filename_component(part "${part}" ABSOLUTE)
      list(APPEND part_files "${part}")
    endforeach()
    string(JOIN "|" part_list ${part_files})
    set(join COMMAND ${CMAKE_COMMAND} -DTALVOR_ANTLR_STEP=join "-DPARTS=${part_list}" "-DOUTPUT=${input}"
             -P "${TALVOR_ANTLR_SCRIPT}")
  endif()

  set(outputs)
  set(sources)
  set(headers)
  foreach(name IN LISTS ARG_OUTPUTS)
    list(APPEND outputs "${out_dir}/${name}")
    if(name MATCHES "\\.cpp$")
      list(APPEND sources "${out_dir}/${name}")
    elseif(name MATCHES "\\.hpp$")
      list(APPEND headers "${out_dir}/${name}")
    endif()
  endforeach()

  string(JOIN "|" header_list ${headers})
  set(hook)
  if(ARG_TOKEN_TEXT_HOOK)
    string(JOIN "|" source_list ${sources})
    set(hook COMMAND ${CMAKE_COMMAND} -DTALVOR_ANTLR_STEP=token-text-hook "-DSOURCES=${source_list}"
             -P "${TALVOR_ANTLR_SCRIPT}")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${work_dir}" "${out_dir}"
    ${copies}
    ${join}
    COMMAND ${CMAKE_COMMAND} -E chdir "${work_dir}" ${RUNANTLR} -o "${out_dir}" "${input}"
    COMMAND ${CMAKE_COMMAND} -DTALVOR_ANTLR_STEP=guard-token-names "-DHEADERS=${header_list}"
            -P "${TALVOR_ANTLR_SCRIPT}"
    ${hook}
    DEPENDS "${grammar}" ${part_files} ${vocab_files} ${ARG_DEPENDS} "${TALVOR_ANTLR_SCRIPT}"
    COMMENT "ANTLR ${ARG_OUTPUT_DIR}/${ARG_GRAMMAR}"
    VERBATIM)
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "-w")
  set(${var} ${outputs} PARENT_SCOPE)
endfunction()

# talvor_antlr_token_names(<var> VOCAB <XTokenTypes.txt> OUTPUT <dir/file.inc>)
#   Writes, at build time, the vocabulary's token table as {constant, name} pairs of C++ string
#   literals, one per type from 0 up, to include inside an array initialiser. OUTPUT is relative to
#   ${PROJECT_BINARY_DIR}/generated. <var> receives its full path.
function(talvor_antlr_token_names var)
  cmake_parse_arguments(ARG "" "VOCAB;OUTPUT" "" ${ARGN})
  get_filename_component(vocab "${ARG_VOCAB}" ABSOLUTE)
  set(output "${PROJECT_BINARY_DIR}/generated/${ARG_OUTPUT}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DTALVOR_ANTLR_STEP=token-names "-DVOCAB=${vocab}" "-DOUTPUT=${output}"
            -P "${TALVOR_ANTLR_SCRIPT}"
    DEPENDS "${vocab}" "${TALVOR_ANTLR_SCRIPT}"
    COMMENT "Token names of ${ARG_VOCAB}"
    VERBATIM)
  set(${var} "${output}" PARENT_SCOPE)
endfunction()
