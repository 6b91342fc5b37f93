// The board's wood: one colour for the board page, the pictures it saves and the index's
// small pictures. The style sheets take it from wood.css, which must say the same (the
// picture test checks).
export const wood = '#e9b55f';
