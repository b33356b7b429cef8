#include "game/language/ui_words.h"

#include <map>

#include "engine/app/app.h"
#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/ui/accessible.h"
#include "engine/ui/text_label.h"
#include "game/language/localization_script.h"
#include "game/language/ui_language.h"

namespace {
const std::map<std::string, ui_words::six>& table() {
  static const std::map<std::string, ui_words::six> words = {
      {"ok", {"OK", "Aceptar", "OK", "OK", "OK", "Tamam"}},
      // The button that plays a rewarded video for coins (home menu and beside the hint).
      {"coin_video",
       {"+20 coins", "+20 monedas", "+20 Münzen", "+20 pièces", "+20 moedas", "+20 altın"}},
      // Home notices; {n} stands for the level that must be finished.
      {"finish_level_first",
       {"Finish level {n} first", "Termina primero el nivel {n}", "Schließe zuerst Level {n} ab",
        "Termine d’abord le niveau {n}", "Termina primeiro o nível {n}",
        "Önce {n}. seviyeyi bitir"}},
      {"copied_to_clipboard",
       {"Copied to the clipboard", "Copiado al portapapeles", "In die Zwischenablage kopiert",
        "Copié dans le presse-papiers", "Copiado para a área de transferência",
        "Panoya kopyalandı"}},
      // Said on choosing a language that has no questions of its own (Turkish).
      {"questions_in_english",
       {"No Turkish questions yet: they are in English.",
        "Aún no hay preguntas en turco: van en inglés.",
        "Noch keine türkischen Fragen: sie sind auf Englisch.",
        "Pas encore de questions en turc\u202F: elles sont en anglais.",
        "Ainda não há perguntas em turco: são em inglês.",
        "Henüz Türkçe soru yok: sorular İngilizce."}},
      // A page asked for that nothing on the machine could open.
      {"no_browser",
       {"No browser to open the page", "Ningún navegador abre la página",
        "Kein Browser öffnet die Seite", "Pas de navigateur pour la page",
        "Nenhum navegador abre a página", "Sayfayı açacak tarayıcı yok"}},
      {"opening_website",
       {"Opening the website", "Abriendo la web", "Website wird geöffnet", "Ouverture du site web",
        "A abrir o site", "Web sitesi açılıyor"}},
      // What the winners panel says until the remote configuration brings the winners.
      {"winners_placeholder",
       {"The winners are announced here.", "Aquí se anuncian los ganadores.",
        "Hier werden die Gewinner bekanntgegeben.", "Les gagnants sont annoncés ici.",
        "Os vencedores são anunciados aqui.", "Kazananlar burada açıklanır."}},
      // The home menu's text-size switch.
      {"large_text",
       {"Large text", "Texto grande", "Große Schrift", "Grand texte", "Texto grande",
        "Büyük yazı"}},
      {"close", {"Close", "Cerrar", "Schließen", "Fermer", "Fechar", "Kapat"}},
      // What a screen reader says for a control that shows only a sign, a figure beside a sign,
      // and what changes on the screen; {n}, {t} and {total} stand for the figures.
      {"music", {"Music", "Música", "Musik", "Musique", "Música", "Müzik"}},
      {"language", {"Language", "Idioma", "Sprache", "Langue", "Idioma", "Dil"}},
      {"coins_n",
       {"Coins: {n}", "Monedas: {n}", "Münzen: {n}", "Pièces : {n}", "Moedas: {n}", "Altın: {n}"}},
      {"pause", {"Pause", "Pausa", "Pause", "Pause", "Pausa", "Duraklat"}},
      {"leave_level",
       {"Leave the level", "Salir del nivel", "Level verlassen", "Quitter le niveau",
        "Sair do nível", "Seviyeden çık"}},
      {"time_left",
       {"Time left: {t}", "Tiempo restante: {t}", "Verbleibende Zeit: {t}", "Temps restant : {t}",
        "Tempo restante: {t}", "Kalan süre: {t}"}},
      {"lives_n",
       {"Lives: {n}", "Vidas: {n}", "Leben: {n}", "Vies : {n}", "Vidas: {n}", "Can: {n}"}},
      {"question_n",
       {"Question {n} of {total}", "Pregunta {n} de {total}", "Frage {n} von {total}",
        "Question {n} sur {total}", "Pergunta {n} de {total}", "Soru {n} / {total}"}},
      {"answer_right", {"Right!", "¡Correcto!", "Richtig!", "Juste !", "Certo!", "Doğru!"}},
      {"answer_wrong",
       {"Wrong. {n} lives left.", "Incorrecto. Quedan {n} vidas.", "Falsch. Noch {n} Leben.",
        "Faux. Il reste {n} vies.", "Errado. Restam {n} vidas.", "Yanlış. {n} can kaldı."}},
      {"answer_wrong_one",
       {"Wrong. 1 life left.", "Incorrecto. Queda 1 vida.", "Falsch. Noch 1 Leben.",
        "Faux. Il reste 1 vie.", "Errado. Resta 1 vida.", "Yanlış. 1 can kaldı."}},
      {"answer_wrong_none",
       {"Wrong. No lives left.", "Incorrecto. No quedan vidas.", "Falsch. Keine Leben mehr.",
        "Faux. Plus aucune vie.", "Errado. Já não há vidas.", "Yanlış. Hiç can kalmadı."}},
      {"seconds_left",
       {"{n} seconds left", "Quedan {n} segundos", "Noch {n} Sekunden", "Plus que {n} secondes",
        "Faltam {n} segundos", "{n} saniye kaldı"}},
      {"mark_right",
       {"right answer", "respuesta correcta", "richtige Antwort", "bonne réponse", "resposta certa",
        "doğru cevap"}},
      {"mark_wrong",
       {"wrong answer", "respuesta incorrecta", "falsche Antwort", "mauvaise réponse",
        "resposta errada", "yanlış cevap"}},
      // The list of the keyboard's keys (F1 or ?), and its button.
      {"keys", {"Keys", "Teclas", "Tasten", "Touches", "Teclas", "Tuşlar"}},
      {"keys_text",
       {"Tab, Shift+Tab: next, previous button\nArrows: move through answers and levels\n"
        "Enter, Space: press\nEscape: close a panel, leave a level\n1 to 4: pick an answer\n"
        "P: pause · H: hint\nF1 or ?: these keys",
        "Tab, Mayús+Tab: botón siguiente, anterior\nFlechas: moverse por respuestas y niveles\n"
        "Intro, Espacio: pulsar\nEsc: cerrar un panel, salir de un nivel\n1 a 4: elegir una "
        "respuesta\nP: pausa · H: pista\nF1 o ?: estas teclas",
        "Tab, Umschalt+Tab: nächste, vorige Schaltfläche\nPfeile: durch Antworten und Level\n"
        "Enter, Leertaste: drücken\nEsc: Fenster schließen, Level verlassen\n1 bis 4: Antwort "
        "wählen\nP: Pause · H: Tipp\nF1 oder ?: diese Tasten",
        "Tab, Maj+Tab : bouton suivant, précédent\nFlèches : parcourir réponses et niveaux\n"
        "Entrée, Espace : appuyer\nÉchap : fermer un panneau, quitter un niveau\n1 à 4 : choisir "
        "une réponse\nP : pause · H : indice\nF1 ou ? : ces touches",
        "Tab, Shift+Tab: botão seguinte, anterior\nSetas: percorrer respostas e níveis\n"
        "Enter, Espaço: premir\nEsc: fechar um painel, sair de um nível\n1 a 4: escolher uma "
        "resposta\nP: pausa · H: dica\nF1 ou ?: estas teclas",
        "Tab, Shift+Tab: sonraki, önceki düğme\nOklar: cevaplar ve seviyeler arasında gezin\n"
        "Enter, Boşluk: bas\nEsc: paneli kapat, seviyeden çık\n1-4: bir cevap seç\n"
        "P: duraklat · H: ipucu\nF1 ya da ?: bu tuşlar"}},
      {"picture_credit",
       {"Picture credit", "Crédito de la imagen", "Bildnachweis", "Crédit de l’image",
        "Crédito da imagem", "Görsel kaynağı"}},
      {"open_source_page",
       {"Open source page", "Abrir la página", "Quellseite öffnen", "Ouvrir la page source",
        "Abrir a página", "Kaynağı aç"}},
      {"how_to_play",
       {"How to play", "Cómo se juega", "So wird gespielt", "Comment jouer", "Como jogar",
        "Nasıl oynanır"}},
      {"hint_text",
       {"Pick the right answer before the clock runs out.\nEach wrong answer costs one of your "
        "seven lives.\n"
        "Stuck? The hint hides two wrong answers for 20 coins.",
        "Elige la respuesta correcta antes de que se acabe el tiempo.\nCada error te cuesta una de "
        "tus siete vidas.\n"
        "¿Atascado? La pista oculta dos respuestas incorrectas por 20 monedas.",
        "Wähle die richtige Antwort, bevor die Zeit abläuft.\nJede falsche Antwort kostet eines "
        "deiner sieben Leben.\n"
        "Keine Ahnung? Der Tipp blendet für 20 Münzen zwei falsche Antworten aus.",
        "Choisis la bonne réponse avant la fin du temps.\nChaque erreur te coûte une de tes sept "
        "vies.\n"
        "Bloqué\u202F? L’indice masque deux mauvaises réponses pour 20 pièces.",
        "Escolhe a resposta certa antes que o tempo acabe.\nCada erro custa uma das tuas sete "
        "vidas.\n"
        "Sem ideias? A dica esconde duas respostas erradas por 20 moedas.",
        "Süre dolmadan doğru cevabı seç.\nHer yanlış cevap yedi canından birine mal olur.\n"
        "Takıldın mı? İpucu 20 altına iki yanlış cevabı gizler."}},
      // A play whose language has a bank that cannot be read.
      {"bank_damaged_heading",
       {"Questions damaged", "Preguntas dañadas", "Fragen beschädigt", "Questions endommagées",
        "Perguntas danificadas", "Sorular hasarlı"}},
      {"bank_damaged",
       {"The questions of this language cannot be read: their file is damaged. Installing the "
        "game again mends it; the other languages still play.",
        "No se pueden leer las preguntas de este idioma: su archivo está dañado. Reinstala el "
        "juego para arreglarlo; los demás idiomas siguen funcionando.",
        "Die Fragen dieser Sprache lassen sich nicht lesen, ihre Datei ist beschädigt. Installiere "
        "das Spiel neu, um das zu beheben; die anderen Sprachen funktionieren weiter.",
        "Les questions de cette langue sont illisibles\u202F: leur fichier est endommagé. "
        "Réinstalle "
        "le jeu pour corriger cela\u202F; les autres langues fonctionnent toujours.",
        "Não é possível ler as perguntas deste idioma: o ficheiro delas está danificado. "
        "Reinstala o jogo para o corrigir; os outros idiomas continuam a funcionar.",
        "Bu dilin soruları okunamıyor: dosyaları hasarlı. Düzeltmek için oyunu yeniden yükle; "
        "diğer diller çalışmaya devam ediyor."}},
      {"lets_go",
       {"Let's go!", "¡Vamos!", "Los geht’s!", "C’est parti\u202F!", "Vamos!", "Haydi!"}},
      {"hint_button",
       {"Hint  -20 coins", "Pista  -20 monedas", "Tipp  -20 Münzen", "Indice  -20 pièces",
        "Dica  -20 moedas", "İpucu  -20 altın"}},
      {"times_up",
       {"Time's up!", "¡Se acabó el tiempo!", "Die Zeit ist um!", "Temps écoulé\u202F!",
        "Acabou o tempo!", "Süre doldu!"}},
      {"revive_offer",
       {"Watch a short video for 30 more seconds?",
        "¿Ves un vídeo corto para tener 30 segundos más?",
        "Ein kurzes Video ansehen und 30 Sekunden mehr bekommen?",
        "Regarder une courte vidéo pour 30 secondes de plus\u202F?",
        "Ver um vídeo curto para ganhar mais 30 segundos?",
        "30 saniye daha için kısa bir video izlemek ister misin?"}},
      {"watch_video",
       {"Watch video", "Ver vídeo", "Video ansehen", "Voir la vidéo", "Ver vídeo", "Video izle"}},
      {"no_thanks",
       {"No thanks", "No, gracias", "Nein, danke", "Non merci", "Não, obrigado",
        "Hayır, teşekkürler"}},
      {"more_games_store",
       {"Enjoyed the quiz? Find more of our games in the store.",
        "¿Te ha gustado el quiz? Encuentra más juegos nuestros en la tienda.",
        "Hat dir das Quiz gefallen? Weitere Spiele von uns findest du im Store.",
        "Le quiz t’a plu\u202F? Retrouve nos autres jeux dans la boutique.",
        "Gostaste do quiz? Encontra mais jogos nossos na loja.",
        "Testi beğendin mi? Diğer oyunlarımızı mağazada bul."}},
      {"more_games_web",
       {"Visit our website for more quizzes.", "Visita nuestra web para ver más quizzes.",
        "Besuche unsere Website für weitere Quizze.", "Visite notre site pour d’autres quiz.",
        "Visita o nosso site para mais quizzes.", "Daha fazla test için web sitemizi ziyaret et."}},
      {"open_store",
       {"Open store", "Abrir la tienda", "Store öffnen", "Ouvrir la boutique", "Abrir a loja",
        "Mağazayı aç"}},
      {"visit_website",
       {"Visit website", "Visitar la web", "Website besuchen", "Visiter le site", "Visitar o site",
        "Siteyi ziyaret et"}},
      {"play", {"Play", "Jugar", "Spielen", "Jouer", "Jogar", "Oyna"}},
      {"choose_level",
       {"Choose a level", "Elige un nivel", "Wähle ein Level", "Choisis un niveau",
        "Escolhe um nível", "Bir seviye seç"}},
      {"back", {"Back", "Volver", "Zurück", "Retour", "Voltar", "Geri"}},
      {"leaderboard",
       {"Leaderboard", "Clasificación", "Bestenliste", "Classement", "Classificação",
        "Lider tablosu"}},
      {"share", {"Share", "Compartir", "Teilen", "Partager", "Partilhar", "Paylaş"}},
      {"music_credit", {"Credits", "Créditos", "Nachweise", "Crédits", "Créditos", "Kaynaklar"}},
      {"exit", {"Exit", "Salir", "Beenden", "Quitter", "Sair", "Çıkış"}},
      {"extra_levels",
       {"Extra levels: watch a video to play", "Niveles extra: mira un vídeo para jugar",
        "Extra-Level: Video ansehen und spielen",
        "Niveaux bonus\u202F: regarde une vidéo pour jouer", "Níveis extra: vê um vídeo para jogar",
        "Ekstra seviyeler: oynamak için video izle"}},
      {"join_leaderboard",
       {"Join the leaderboard", "Únete a la clasificación", "Mach mit in der Bestenliste",
        "Rejoins le classement", "Junta-te à classificação", "Lider tablosuna katıl"}},
      {"agreement_text",
       {"Register with a name and an e-mail address to see your right answers on the online "
        "leaderboard. "
        "Your address is only used for your scoreboard account.",
        "Regístrate con un nombre y un correo electrónico para ver tus aciertos en la "
        "clasificación en línea. "
        "Tu dirección solo se usa para tu cuenta del marcador.",
        "Registriere dich mit Namen und E-Mail-Adresse, um deine richtigen Antworten in der "
        "Online-Bestenliste zu "
        "sehen. Deine Adresse dient nur deinem Konto für die Bestenliste.",
        "Inscris-toi avec un nom et une adresse e-mail pour voir tes bonnes réponses dans le "
        "classement en ligne. "
        "Ton adresse ne sert qu’à ton compte de classement.",
        "Regista-te com um nome e um e-mail para veres as tuas respostas certas na classificação "
        "online. "
        "O teu endereço só é usado para a tua conta da classificação.",
        "Çevrim içi lider tablosunda doğru cevaplarını görmek için bir ad ve e-posta adresiyle "
        "kaydol. "
        "Adresin yalnızca skor hesabın için kullanılır."}},
      {"agree", {"Agree", "Acepto", "Einverstanden", "J’accepte", "Aceito", "Kabul et"}},
      {"not_now",
       {"Not now", "Ahora no", "Jetzt nicht", "Pas maintenant", "Agora não", "Şimdi değil"}},
      {"name_and_email",
       {"Your name and e-mail", "Tu nombre y correo", "Dein Name und deine E-Mail",
        "Ton nom et ton e-mail", "O teu nome e e-mail", "Adın ve e-postan"}},
      {"go", {"Go", "Listo", "Los", "Valider", "Continuar", "Tamam"}},
      // The leaderboard's way in for a player who declined or never registered.
      {"register",
       {"Register", "Registrarme", "Registrieren", "M’inscrire", "Registar-me", "Kayıt ol"}},
      // Beside "No Response.": the leaderboard asked again.
      {"retry",
       {"Retry", "Reintentar", "Erneut versuchen", "Réessayer", "Tentar de novo", "Tekrar dene"}},
      {"winners", {"Winners", "Ganadores", "Gewinner", "Gagnants", "Vencedores", "Kazananlar"}},
      {"website", {"Website", "Web", "Website", "Site web", "Site", "Web sitesi"}},
      {"quiz",
       {"The Australia Quiz", "El quiz de Australia", "Das Australien-Quiz",
        "Le quiz de l’Australie", "O quiz da Austrália", "Avustralya Bilgi Yarışması"}},
      // The panel that asks before a level is left.
      {"quit_title",
       {"Leave this level?", "¿Salir de este nivel?", "Dieses Level verlassen?",
        "Quitter ce niveau\u202F?", "Sair deste nível?", "Bu seviyeden çıkılsın mı?"}},
      {"quit_text",
       {"The play ends here and the level is not cleared.",
        "La partida termina aquí y el nivel no se supera.",
        "Das Spiel endet hier und das Level gilt nicht als geschafft.",
        "La partie s’arrête ici et le niveau n’est pas validé.",
        "O jogo termina aqui e o nível não fica concluído.",
        "Oyun burada biter ve seviye geçilmiş sayılmaz."}},
      {"quit_home", {"Home", "Inicio", "Startseite", "Accueil", "Início", "Ana sayfa"}},
      {"quit_stay", {"Stay", "Quedarme", "Bleiben", "Rester", "Ficar", "Kal"}},
      // The leaderboard's line under the top 40: the player's place, the players on the board and
      // the player's best score, each number with its digits grouped as the language does.
      {"your_rank",
       {"Your rank: {rank} of {players} · best {score}",
        "Tu puesto: {rank} de {players} · mejor {score}",
        "Dein Rang: {rank} von {players} · Bestwert {score}",
        "Ton rang\u202F: {rank} sur {players} · record {score}",
        "A tua posição: {rank} de {players} · recorde {score}",
        "Sıran: {rank} / {players} · en iyi {score}"}},
      // Between groups of three digits (a space that never breaks a number across two lines).
      {"digit_group_separator", {",", ".", ".", "\u00A0", "\u00A0", "."}},
      // The credit panel's button and the panel it opens.
      {"report_problem",
       {"Report a problem", "Informar de un problema", "Problem melden", "Signaler un problème",
        "Comunicar um problema", "Sorun bildir"}},
      {"reason_wrong_answer",
       {"The answer is wrong", "La respuesta es incorrecta", "Die Antwort ist falsch",
        "La réponse est fausse", "A resposta está errada", "Cevap yanlış"}},
      {"reason_two_right",
       {"Two answers are right", "Hay dos respuestas correctas", "Zwei Antworten sind richtig",
        "Deux réponses sont justes", "Há duas respostas certas", "İki cevap doğru"}},
      {"reason_typo",
       {"Typo or translation", "Errata o traducción", "Tippfehler oder Übersetzung",
        "Faute ou traduction", "Gralha ou tradução", "Yazım ya da çeviri hatası"}},
      {"reason_other",
       {"Something else", "Otra cosa", "Etwas anderes", "Autre chose", "Outra coisa",
        "Başka bir şey"}},
      // The placeholder of the report's text.
      {"report_text_hint",
       {"Tell us more (optional)", "Cuéntanos más (opcional)", "Erzähl uns mehr (optional)",
        "Dis-nous en plus (facultatif)", "Conta-nos mais (opcional)",
        "Daha fazlasını yaz (isteğe bağlı)"}},
      {"send", {"Send", "Enviar", "Senden", "Envoyer", "Enviar", "Gönder"}},
      {"report_thanks", {"Thanks", "Gracias", "Danke", "Merci", "Obrigado", "Teşekkürler"}},
      // What the notice says when progress stops reaching the disk, and when it does again.
      {"progress_not_saved",
       {"Progress cannot be saved now; it is kept while the game runs",
        "No se puede guardar el progreso; se conserva mientras el juego siga abierto",
        "Der Fortschritt kann gerade nicht gespeichert werden; er bleibt erhalten, solange das "
        "Spiel läuft",
        "La progression ne peut pas être enregistrée\u202F; elle est gardée tant que le jeu tourne",
        "Não é possível guardar o progresso; fica guardado enquanto o jogo estiver aberto",
        "İlerleme şu an kaydedilemiyor; oyun açık kaldıkça korunuyor"}},
      {"progress_on_copy",
       {"Your progress is in use by another program; you are playing on a copy of it",
        "Otro programa está usando tu progreso; juegas con una copia",
        "Ein anderes Programm nutzt deinen Fortschritt; du spielst mit einer Kopie",
        "Un autre programme utilise ta progression\u202F; tu joues sur une copie",
        "Outro programa está a usar o teu progresso; estás a jogar numa cópia",
        "İlerlemen başka bir program tarafından kullanılıyor; bir kopyayla oynuyorsun"}},
      {"progress_saved",
       {"Progress is saved again", "El progreso vuelve a guardarse",
        "Der Fortschritt wird wieder gespeichert", "La progression est de nouveau enregistrée",
        "O progresso volta a ser guardado", "İlerleme yeniden kaydediliyor"}},
      // Why the registration form refuses a name, before anything is stored.
      {"invalid_name",
       {"Invalid name", "Nombre no válido", "Ungültiger Name", "Nom invalide", "Nome inválido",
        "Geçersiz ad"}},
      {"name_too_long",
       {"That name is too long. Please choose a shorter one.",
        "Ese nombre es demasiado largo. Elige uno más corto.",
        "Dieser Name ist zu lang. Bitte wähle einen kürzeren.",
        "Ce nom est trop long. Choisis-en un plus court.",
        "Esse nome é demasiado longo. Escolhe um mais curto.",
        "Bu ad çok uzun. Lütfen daha kısa bir ad seç."}},
      {"name_unseen_character",
       {"That name holds a character that cannot be shown. Please try another.",
        "Ese nombre tiene un carácter que no se puede mostrar. Prueba con otro.",
        "Dieser Name enthält ein Zeichen, das sich nicht anzeigen lässt. Bitte versuche einen "
        "anderen.",
        "Ce nom contient un caractère qui ne peut pas s’afficher. Essaie-en un autre.",
        "Esse nome tem um carácter que não pode ser mostrado. Experimenta outro.",
        "Bu ad gösterilemeyen bir karakter içeriyor. Lütfen başka bir ad dene."}},
      {"name_mixed_letters",
       {"That name mixes Latin, Greek or Cyrillic letters. Please use one alphabet.",
        "Ese nombre mezcla letras latinas, griegas o cirílicas. Usa un solo alfabeto.",
        "Dieser Name mischt lateinische, griechische oder kyrillische Buchstaben. Bitte nutze ein "
        "Alphabet.",
        "Ce nom mélange des lettres latines, grecques ou cyrilliques. Utilise un seul alphabet.",
        "Esse nome mistura letras latinas, gregas ou cirílicas. Usa um só alfabeto.",
        "Bu ad Latin, Yunan ya da Kiril harflerini karıştırıyor. Lütfen tek bir alfabe kullan."}},
  };
  return words;
}
}  // namespace

const ui_words::six& ui_words::of(const std::string& key) {
  auto it = table().find(key);
  // A label with no words shows its key in every language, and says so in the log.
  static const six missing = {"?", "?", "?", "?", "?", "?"};
  SC_FAIL_IF_V(it == table().end(), missing,
               "no words for \"" + key + "\": add them to the table in game/language/ui_words.cpp");
  return it->second;
}

std::string ui_words::in_language(const std::string& key) {
  return of(key)[static_cast<std::size_t>(ui_language::stored())];
}

std::string ui_words::fill(std::string text, const std::string& mark, const std::string& value) {
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

engine::accessible& ui_words::speak(engine::game_object& o, const std::string& key) {
  auto* a = o.get_component<engine::accessible>();
  if (!a) a = &o.add_component<engine::accessible>();
  of(key);  // a key without words is said at once, as the scene is built
  a->name_of = [key](const engine::game_object&) { return in_language(key); };
  return *a;
}

void ui_words::localize(engine::text_label& label, const std::string& key) {
  auto& words = of(key);
  label.text = words[0];
  auto& l = label.object().add_component<localization_script>();
  l.words.assign(words.begin(), words.end());
}
