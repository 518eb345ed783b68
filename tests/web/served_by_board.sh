# Sourced by the browser cases of the page a local zeku-board (SQLite)
# serves under /play/: the board is the page's server, and the line under
# the picture is read.

source "$E2E_DIR/board.sh"
BOARD_SITE=$SITE_DIR
DATA=/home/web_user/.local/share/zeku
SETTINGS=/home/web_user/.config/zeku/settings.ini

# The board is the page's server here: the case's end stops it.
track() {
    SERVER_PID=$1
}

serve_page() {
    start_board
    URL=$BOARD/play/
}

line_says() {
    [[ "$(driver text '#board-line')" == *"$1"* ]]
}
