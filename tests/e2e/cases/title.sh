# The title screen after its animation, and Z starting a game.

run_case() {
    open_game

    # The figures fly for 60 frames, about a second.
    check "the title comes to rest: the title picture at (20, 20), the figures at (430, 280) and (11, 280)" \
        poll 30 title_at_rest
    local white
    white=$(pixels count "$(shot title)" 240,440,400,460 255,255,255)
    check "\"Please [Z] Key\" is drawn in white at (240, 440) ($white white pixels)" [ "$white" -ge 50 ]
    white=$(pixels count "$(shot title)" 505,0,640,20 255,255,255)
    check "the best score is drawn in white at (510, 5) ($white white pixels)" [ "$white" -ge 30 ]

    sleep 0.5
    grab title_later
    check "the title stands still once at rest" pixels same "$(shot title)" "$(shot title_later)"

    hold_until z "Z starts the play scene" play_scene_shown
    pass "Z starts the play scene"

    quit_with_escape
}
