#include "game/quiz/result_texts.h"

namespace {
const result_texts::lost_texts kLost[] = {
    {"You Gave ", " Correct Answers", "Play Again", "Game Over", "Time Out"},
    {"Usted dio ", " Respuestas correctas", "Jugar de nuevo", "Se acabó el juego",
     "Tiempo de espera"},
    {"Sie haben gegeben ", " Richtige Antworten", "Erneut spielen", "Spiel vorbei",
     "Zeitüberschreitung"},
    {"Vous avez donné ", " Réponses correctes", "Rejouer", "Game Over", "Temps écoulé"},
    {"Você deu ", " Respostas corretas", "Jogar novamente", "Fim do jogo", "Tempo limite"},
    {"Sen Verdin ", " Doğru Cevaplar", "Yeniden Oynat", "Oyun Bitti", "Zaman Aşımı"},
};

const result_texts::won_texts kWon[] = {
    {"Level Clear", "Home", "Congratulations!\nYou answered ",
     "% questions correctly.\nYour Level is "},
    {"Nivel claro", "Hogar", "Felicidades!\n Respondió correctamente al ",
     "% de las preguntas.\nTu nivel es "},
    {"Level löschen", "Heim", "Herzlichen Glueckwunsch!\nSie haben ",
     "% der Fragen richtig beantwortet.\nDein Level ist "},
    {"Niveau clair", "Accueil", "Toutes nos félicitations! \n Vous avez répondu correctement à ",
     " % des questions.\nVotre niveau est "},
    // The Portuguese middle has no space at its end: the rating follows "é" directly.
    {"Nível Limpar", "Casa", "Parabéns!\nVocê respondeu ",
     "% perguntas corretamente.\nSeu nível é"},
    {"Seviye Temizle", "Ev", "Tebrikler!\nCevapladın ", "% doğru sorular.\nSeviyeniz "},
};

const char* const kRatings[6][4] = {
    {"Beginner", "Intermediate", "Advanced", "All-Star"},
    {"Principiante", "Intermedia", "Avanzada", "All-Star"},
    {"Anfänger", "Dazwischenliegend", "Fortschrittlich", "All-Star"},
    {"Débutant", "Intermédiaire", "Avancée", "All-Star"},
    {"Principiante", "Intermediária", "Avançada", "Todas as estrelas"},
    {"Acemi", "Orta seviye", "Gelişmiş", "All-Star"},
};
}  // namespace

const result_texts::lost_texts* result_texts::lost(int language) {
  return language >= 0 && language <= 5 ? &kLost[language] : nullptr;
}

const result_texts::won_texts* result_texts::won(int language) {
  return language >= 0 && language <= 5 ? &kWon[language] : nullptr;
}

std::string result_texts::rating(int language, float percent) {
  if (language < 0 || language > 5) return "";
  const int band = percent < 40 ? 0 : percent < 60 ? 1 : percent < 85 ? 2 : 3;
  return kRatings[language][band];
}
